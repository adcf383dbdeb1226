#pragma once
// The console and the command line of the host.
#include <string>
#include <vector>

namespace brimvale {

// Opens a console for the process and points the standard output and error at it.
void OpenDebugConsole();

// The process's arguments after the program name, as UTF-8 (an invalid one as "").
std::vector<std::string> CommandLineArgumentsUtf8();

// The UTF-8 form of a zero-terminated UTF-16 text; "" for none and when it is not valid.
std::string Utf16ToUtf8(const wchar_t* utf16_string);

} // namespace brimvale
