/*
 * Keeps the shared progress record as a function-local static, created on the first call.
 */
#include "core/globalstate.h"

#include "core/typedlists.h"

namespace varnhold {

ProgressStruc& globalVar::dataInitProgress()
{
    static ProgressStruc progress;
    return progress;
}

} // namespace varnhold
