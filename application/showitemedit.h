#pragma once
// The edit form of one saved calculation in the modal form over the calling page.
#include "calculator/compoundinterest.h"
#include "components/dialogresults.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace brimvale {

// Opens the form for the stored row `id`, or for a new calculation with -1 (from the
// values when given, else 1000, 0, 10 and 10), and completes once it has closed: `ok` with
// the row's Id after a valid "Ok" has saved it, `cancel` or `close` with -1 otherwise.
// A row that cannot be loaded is not edited: close with -1 at once, logged. Throws
// std::runtime_error when the context has no navigator, and storage errors of the load.
// The error snack bar of a save the storage refused ("errors.save"), over the context's page;
// it names the cause the user can act on (a locked database, a full disk) when `error` has one.
void showSaveError(QWidget* context, const std::exception_ptr& error = {});
// Its text.
QString saveErrorText(const std::exception_ptr& error);

QCoro::Task<varnhold::ModalFormReturn> ShowItemEdit(QWidget* context, int64_t id,
                                                    std::optional<varnhold::dataCompoundInterestValues> values = std::nullopt);

} // namespace brimvale
