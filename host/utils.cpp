/*
 * Console setup and command-line reading for the host; CommandLineArgumentsUtf8 splits the
 * process's own command line and passes each argument through Utf16ToUtf8.
 */
#include "host/utils.h"

#include "platform/engine/engine.h"

#include <io.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iostream>

namespace brimvale {

void OpenDebugConsole()
{
    if (!::AllocConsole())
        return;
    FILE* unused;
    if (freopen_s(&unused, "CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    // With stdout and stderr reopened on the new console, the C++ streams and the engine's own
    // output are brought back in step with them.
    std::ios::sync_with_stdio();
    engine::resyncOutputStreams();
}

std::vector<std::string> CommandLineArgumentsUtf8()
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argv == nullptr)
        return std::vector<std::string>();

    // Index 0 is the program name, so the loop starts at 1; an argument that is not valid UTF-16
    // becomes an empty string rather than being dropped.
    std::vector<std::string> command_line_arguments;
    // Skip the program name.
    for (int i = 1; i < argc; i++)
        command_line_arguments.push_back(Utf16ToUtf8(argv[i]));
    ::LocalFree(argv);
    return command_line_arguments;
}

std::string Utf16ToUtf8(const wchar_t* utf16_string)
{
    if (utf16_string == nullptr)
        return std::string();
    // The length asked for includes the terminating zero; 0 means the text is not valid.
    const int target_length =
        ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16_string, -1, nullptr, 0, nullptr, nullptr);
    // 1 is the terminator alone (an empty text) and 0 is invalid text. Example: L"ab" gives 3, so
    // a 2-byte buffer, and the second call converts the 2 units without the terminator.
    if (target_length <= 1)
        return std::string();
    const int input_length = static_cast<int>(std::wcslen(utf16_string));
    std::string utf8_string(static_cast<std::size_t>(target_length - 1), '\0');
    const int converted_length = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16_string, input_length,
                                                       utf8_string.data(), target_length - 1, nullptr, nullptr);
    if (converted_length == 0)
        return std::string();
    return utf8_string;
}

} // namespace brimvale
