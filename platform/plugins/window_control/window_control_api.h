#pragma once
// What passes between the window-control plugin's two halves: the native half linked into the
// host, and the desktop window shell in the application library. The host exports one table of
// operations under BRIMVALE_WINDOW_CONTROL_API_NAME; everything else travels as the private
// window message below, sent to the main window. Plain C layout over the Windows types, so both
// halves agree whatever compiler built them.
#include <windows.h>

#include <cstdint>

// The exported table's symbol name (dlsym / GetProcAddress on the host program).
#define BRIMVALE_WINDOW_CONTROL_API_NAME "brimvale_window_control_api"

extern "C" {

struct BrimvaleWindowControlApi {
    std::uint32_t size; // sizeof(BrimvaleWindowControlApi) of the host that exports it
    // True once the host has configured the plugin (its window-creation hook is installed).
    BOOL (*isLoaded)(void);
    // The main window, once it has been created; null before and after.
    HWND (*mainWindow)(void);
    // The application has drawn its first frame: the window may be shown from now on.
    void (*allowShowing)(BOOL canBeShown);
    // The smallest outer size of the main window in logical pixels (scaled by the window's
    // DPI); 0 x 0 removes the limit. False for a negative value, or one larger than a few times
    // the virtual screen (every monitor) once scaled.
    BOOL (*setMinimumSize)(LONG width, LONG height);
};

} // extern "C"

// The private window message. wParam says what is asked, lParam carries the parameter block
// (allocated with HeapAlloc on the process heap). The message is sent, never posted, so no block
// waits in a queue that may be dropped. When the main window answers BRIMVALE_WC_APPLIED or
// BRIMVALE_WC_REFUSED it has freed the block and the title text; on any other answer (no window
// control behind the window, a block whose size it does not know) the sender frees them.
#define BRIMVALE_WM_WINDOW_CONTROL (WM_APP + 0x2B1D)

#define BRIMVALE_WC_PLACE 1         // lParam: BrimvaleWindowPlacement*
#define BRIMVALE_WC_SET_TITLE 2     // lParam: BrimvaleWindowTitle*
#define BRIMVALE_WC_REFRESH_CHILD 3 // lParam: 0; the engine's view is laid out and drawn again

#define BRIMVALE_WC_APPLIED 1
#define BRIMVALE_WC_REFUSED 2 // taken and freed, but its values were not acceptable

// Placement flags.
#define BRIMVALE_WC_MOVE 0x1   // x, y: the window's top-left corner
#define BRIMVALE_WC_SIZE 0x2   // width, height: the outer size
#define BRIMVALE_WC_CENTRE 0x4 // centred on the work area of the window's monitor (after sizing)

// Sizes and positions are logical pixels; the native half scales them by the window's DPI. A
// size larger than a few times the virtual screen once scaled is refused.
#define BRIMVALE_WC_MAX_LOGICAL 100000

extern "C" {

struct BrimvaleWindowPlacement {
    std::uint32_t size; // sizeof(BrimvaleWindowPlacement)
    std::uint32_t flags;
    LONG x;
    LONG y;
    LONG width;
    LONG height;
};

// The title text is a separate zero-terminated block: UTF-16 on Windows, UTF-8 elsewhere.
#ifdef _WIN32
typedef wchar_t BrimvaleTitleChar;
#else
typedef char BrimvaleTitleChar;
#endif

#define BRIMVALE_WC_MAX_TITLE 4096 // code units, without the terminating zero

struct BrimvaleWindowTitle {
    std::uint32_t size; // sizeof(BrimvaleWindowTitle)
    BrimvaleTitleChar* text;
};

} // extern "C"
