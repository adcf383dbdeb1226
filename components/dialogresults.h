#pragma once
// What the dialog panels and the modal form report, and the one table of button sets
// both use: which cells a set shows, left to right, with their translation keys,
// French default labels and results.
#include "core/enums.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace varnhold {

// The button sets of the dialog panels.
enum class dialogButtons {
    none,
    close,
    ok,
    okcancel,
    addclose,
    yesno,
    yesnocancel,
    validatecancel,
    confirmcancel,
    selectcancel,
    renewcancel,
    backcancel,
    confirmrenewcancel,
    confirmbackcancel,
    validaterenewcancel,
    validatebackcancel
};

// What a button of a dialog panel reports.
enum class dialogResults { yes, no, ok, add, validate, confirm, cancel, close, renew, back, select };

// Held by the panels, fixed at `none`.
enum class dialogCheckTexts { none };
enum class customDialogTitleStyles { none };

// The element type of the panels' check-option lists. No instance is ever made: every
// list is empty.
struct dialogCheckOption {};

// The modal form's names for the same sets and results, value for value.
enum class ModalFormActionButtons {
    none,
    close,
    ok,
    okcancel,
    addclose,
    yesno,
    yesnocancel,
    validatecancel,
    confirmcancel,
    selectcancel,
    renewcancel,
    backcancel,
    confirmrenewcancel,
    confirmbackcancel,
    validaterenewcancel,
    validatebackcancel
};
enum class ModalFormActionResults { yes, no, ok, add, validate, confirm, cancel, close, renew, back, select };
enum class ModalFormTitleStyles { none };
struct ModalFormCheckOption {};

template <>
struct EnumInfo<dialogButtons> {
    static constexpr const char* name = "dialogButtons";
    static constexpr std::array<const char*, 16> values{
        "none",         "close",        "ok",          "okcancel",           "addclose",          "yesno",
        "yesnocancel",  "validatecancel", "confirmcancel", "selectcancel",   "renewcancel",       "backcancel",
        "confirmrenewcancel", "confirmbackcancel", "validaterenewcancel", "validatebackcancel"};
};
template <>
struct EnumInfo<dialogResults> {
    static constexpr const char* name = "dialogResults";
    static constexpr std::array<const char*, 11> values{"yes",    "no",    "ok",    "add",   "validate", "confirm",
                                                        "cancel", "close", "renew", "back",  "select"};
};
template <>
struct EnumInfo<ModalFormActionButtons> {
    static constexpr const char* name = "ModalFormActionButtons";
    static constexpr auto values = EnumInfo<dialogButtons>::values;
};
template <>
struct EnumInfo<ModalFormActionResults> {
    static constexpr const char* name = "ModalFormActionResults";
    static constexpr auto values = EnumInfo<dialogResults>::values;
};

// The twins keep the same values in the same order, so one table serves both.
static_assert(int(ModalFormActionButtons::validatebackcancel) == int(dialogButtons::validatebackcancel)
              && int(ModalFormActionButtons::okcancel) == int(dialogButtons::okcancel)
              && int(ModalFormActionButtons::confirmcancel) == int(dialogButtons::confirmcancel)
              && int(ModalFormActionButtons::selectcancel) == int(dialogButtons::selectcancel));
static_assert(int(ModalFormActionResults::select) == int(dialogResults::select)
              && int(ModalFormActionResults::ok) == int(dialogResults::ok)
              && int(ModalFormActionResults::cancel) == int(dialogResults::cancel)
              && int(ModalFormActionResults::close) == int(dialogResults::close));
static_assert(namesEveryValue<dialogButtons, dialogButtons::validatebackcancel>());
static_assert(namesEveryValue<dialogResults, dialogResults::select>());
static_assert(namesEveryValue<ModalFormActionButtons, ModalFormActionButtons::validatebackcancel>());
static_assert(namesEveryValue<ModalFormActionResults, ModalFormActionResults::select>());

inline dialogButtons toDialogButtons(ModalFormActionButtons set) { return dialogButtons(int(set)); }
inline ModalFormActionResults toModalFormResult(dialogResults result) { return ModalFormActionResults(int(result)); }

// True for confirm, ok, validate, yes and select.
bool isOkResult(dialogResults result);

// The result record of every dialog of the kit.
struct dialogReturn {
    dialogResults result = dialogResults::close;
    bool visibility = true;
    std::vector<dialogCheckOption> checkOptions{};
    QString text{};

    bool ok() const { return isOkResult(result); }
    // "result=dialogResults.yes; visibility=true; checkOptions=[]; text=; "
    QString toString() const;
};

// The result record of the modal form; `id` is set by the caller to what it saved.
struct ModalFormReturn {
    ModalFormActionResults result = ModalFormActionResults::close;
    bool visibility = true;
    std::vector<ModalFormCheckOption> checkOptions{};
    QString text{};
    int64_t id = -1;

    bool ok() const { return isOkResult(dialogResults(int(result))); }
    // "result=ModalFormActionResults.ok; visibility=true; checkOptions=[]; text=; id=-1; "
    QString toString() const;
};

// One button of a set.
struct DialogButtonCell {
    const char* key;          // translation key of the shared table
    const char* defaultLabel; // French default, UTF-8
    dialogResults result;

    // The label as the shared table gives it now, else the default.
    QString label() const;
};

// The cells of a set, left to right; none for `none`.
const std::vector<DialogButtonCell>& dialogButtonCells(dialogButtons set);

} // namespace varnhold
