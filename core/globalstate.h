#pragma once
// Flags and counters the whole run shares.
#include <cstdint>

namespace varnhold {

struct ProgressStruc;

class globalVar {
public:
    globalVar() = delete;
    static ProgressStruc& dataInitProgress(); // maximum 100, value 0 when first used
    static inline int64_t userfileId = -1;
    static inline bool initApp = false;
    static inline bool initAppPerform = false;
    static inline int countTimer1 = 0;
    static inline int countTimer5 = 0;
};

} // namespace varnhold
