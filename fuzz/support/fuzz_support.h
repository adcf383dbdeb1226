#pragma once
// What every harness shares: the process set up as the test binaries are (no display, a fixed
// time zone and locale, throw-away user folders, the application object), made by
// LLVMFuzzerInitialize, and the stop on a property that does not hold.
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzsupport {

// Says which property did not hold and aborts: libFuzzer keeps the input as a crash, and its
// replay test fails.
[[noreturn]] void fail(const char* condition, const QString& what);

// A folder of this process's own, removed at its end.
QString tempRoot();

} // namespace fuzzsupport

#define FUZZ_CHECK(condition, what)                                                                          \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::fuzzsupport::fail(#condition, what);                                                           \
    } while (0)
