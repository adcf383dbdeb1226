/*
 * Sorts dialog results into accepting and other ones, turns the two result records into text, and
 * maps each button set to its ordered cells. Both records share recordText, so their text differs
 * only by the modal form's trailing id field. dialogButtonCells indexes one static table by the
 * set's enum value. Each cell's label is looked up in the shared translation table when it is
 * asked for, not when the table is built.
 */
#include "components/dialogresults.h"

#include "core/translations.h"

namespace varnhold {

bool isOkResult(dialogResults result)
{
    // Any result not listed here counts as not accepted: no, add, cancel, close, renew and back.
    switch (result) {
    case dialogResults::confirm:
    case dialogResults::ok:
    case dialogResults::validate:
    case dialogResults::yes:
    case dialogResults::select:
        return true;
    default:
        return false;
    }
}

namespace {
// The check-option lists are always empty; their text form is that of an empty list.
constexpr auto emptyList = "[]";

QString recordText(const QString& result, bool visibility, const QString& text)
{
    // With empty text this gives "result=<enumText of result>; visibility=true; checkOptions=[];
    // text=; ". The trailing separator lets ModalFormReturn append its id field.
    return QStringLiteral("result=") + result + QStringLiteral("; visibility=")
           + (visibility ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("; checkOptions=")
           + QLatin1String(emptyList) + QStringLiteral("; text=") + text + QStringLiteral("; ");
}
} // namespace

QString dialogReturn::toString() const { return recordText(enumText(result), visibility, text); }

QString ModalFormReturn::toString() const
{
    // The id is appended after the shared fields, so a default record ends with "id=-1; ".
    return recordText(enumText(result), visibility, text) + QStringLiteral("id=") + QString::number(id)
           + QStringLiteral("; ");
}

// The label is looked up anew on each call rather than stored in the cell.
QString DialogButtonCell::label() const { return lingua().commontext(QString::fromUtf8(key), QString::fromUtf8(defaultLabel)); }

const std::vector<DialogButtonCell>& dialogButtonCells(dialogButtons set)
{
    using R = dialogResults;
    static const DialogButtonCell close{"close", "Fermer", R::close};
    static const DialogButtonCell ok{"ok", "Ok", R::ok};
    static const DialogButtonCell cancel{"cancel", "Annuler", R::cancel};
    static const DialogButtonCell add{"add", "Ajouter", R::add};
    static const DialogButtonCell no{"no", "Non", R::no};
    static const DialogButtonCell yes{"yes", "Oui", R::yes};
    static const DialogButtonCell validate{"validate", "Valider", R::validate};
    static const DialogButtonCell confirm{"confirm", "Confirmer", R::confirm};
    static const DialogButtonCell select{"words.select", "Sélectionner", R::select};
    static const DialogButtonCell renew{"renew", "Recommencer", R::renew};
    static const DialogButtonCell back{"back", "Retour", R::back};

    // There is one row per dialogButtons value, in enum order, with cancel always leftmost. The
    // cells and rows are statics made on the first call, so the returned references stay valid
    // afterwards.
    static const std::vector<DialogButtonCell> table[] = {
        {},                           // none
        {close},                      // close
        {ok},                         // ok
        {cancel, ok},                 // okcancel
        {add, close},                 // addclose
        {no, yes},                    // yesno
        {cancel, no, yes},            // yesnocancel
        {cancel, validate},           // validatecancel
        {cancel, confirm},            // confirmcancel
        {cancel, select},             // selectcancel
        {cancel, renew},              // renewcancel
        {cancel, back},               // backcancel
        {cancel, renew, confirm},     // confirmrenewcancel
        {cancel, back, confirm},      // confirmbackcancel
        {cancel, renew, validate},    // validaterenewcancel
        {cancel, back, validate},     // validatebackcancel
    };
    static_assert(std::size(table) == EnumInfo<dialogButtons>::values.size());
    const auto i = std::size_t(set);
    // A value outside the enumeration, such as dialogButtons(99), gets the empty row of none
    // instead of reading past the table.
    return i < std::size(table) ? table[i] : table[0];
}

} // namespace varnhold
