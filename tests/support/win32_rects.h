#pragma once
// Window and client rectangles for the tests of the Windows layer, the host and the plugins.
#include <gtest/gtest.h>
#include <windows.h>

namespace testsupport {

inline RECT WindowRect(HWND h)
{
    RECT r{};
    EXPECT_TRUE(GetWindowRect(h, &r));
    return r;
}

inline RECT ClientRect(HWND h)
{
    RECT r{};
    EXPECT_TRUE(GetClientRect(h, &r));
    return r;
}

} // namespace testsupport
