// The start-up code of the program: what the C run-time library does on Windows before it
// calls wWinMain, and the clean-up after it returns.
#include "internal.h"
#include "platform/win32/machine.h"
#include "platform/win32/qtbridge.h"

#include <windows.h>

#include <string>

int main(int argc, char** argv)
{
    brimvale::win32::SetProgramArguments(argc, argv);
    brimvale::win32::InstallStopSignalHandlers();
    std::wstring tail = brimvale::win32::detail::CommandLineTail(GetCommandLineW());
    const int code = wWinMain(GetModuleHandleW(nullptr), nullptr, tail.data(), SW_SHOWDEFAULT);
    brimvale::win32::ShutdownQtApplication();
    return code;
}
