#pragma once
// Shell functions of the Windows API for builds that are not Windows (see windows.h).
#include <windows.h>

extern "C" {
// Splits a command line the way Windows does. The result is one block: free it with LocalFree.
LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs);
}
