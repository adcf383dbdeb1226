// Waits for the host's error message box (title "brimvale"), prints its text and presses its
// OK button, as a user would. Exit code 1 when no box came within the time given in seconds.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cstdlib>

int wmain(int argc, wchar_t** argv)
{
    const int seconds = argc > 1 ? std::wcstol(argv[1], nullptr, 10) : 20;
    for (int i = 0; i < seconds * 10; ++i) {
        if (const HWND box = ::FindWindowW(L"#32770", L"brimvale")) {
            wchar_t text[1024] = {};
            ::GetDlgItemTextW(box, 0xFFFF, text, 1024); // the message's static control
            char utf8[4096] = {};
            ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), nullptr, nullptr);
            std::printf("box: %s\n", utf8);
            std::fflush(stdout);
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
            return 0;
        }
        ::Sleep(100);
    }
    std::printf("box: none\n");
    return 1;
}
