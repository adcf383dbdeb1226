#include "application/showitemedit.h"

namespace brimvale {

QCoro::Task<varnhold::ModalFormReturn> ShowItemEdit(QWidget*, int64_t, std::optional<varnhold::dataCompoundInterestValues>)
{
    co_return varnhold::ModalFormReturn{};
}

} // namespace brimvale
