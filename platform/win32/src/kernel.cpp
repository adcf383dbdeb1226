// Errors, threads, modules, memory and COM initialisation.
#include "internal.h"
#include "platform/win32/machine.h"

#include <objbase.h>
#include <shellscalingapi.h>
#include <windows.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Each thread keeps its own last-error code, so a failure on one thread cannot overwrite the code
// that another thread is about to read with GetLastError.
thread_local DWORD lastError = ERROR_SUCCESS;

// The system libraries that this layer itself stands for. What they export by name is listed
// here; anything else (EnableNonClientDpiScaling, for one) is absent on this system.
struct BuiltinExport {
    const char* name;
    FARPROC function;
};
struct BuiltinModule {
    const char* name;
    std::vector<BuiltinExport> exports;
};

// The cast goes through void* because exports of any signature must be stored as the single
// FARPROC type in the export table.
template <typename F>
FARPROC AsFarProc(F* function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}

// A handle to a built-in module is the address of its entry in this static vector. Nothing in this
// file resizes the vector, so those addresses stay fixed and BuiltinByHandle can find an entry by
// comparing addresses.
std::vector<BuiltinModule>& BuiltinModules()
{
    static std::vector<BuiltinModule> modules = {
        {"user32", {{"GetDpiForWindow", AsFarProc(&GetDpiForWindow)}}},
        {"kernel32", {{"GetCommandLineW", AsFarProc(&GetCommandLineW)}}},
        {"shcore", {{"GetDpiForMonitor", AsFarProc(&GetDpiForMonitor)}}},
        {"shell32", {}},
        {"ole32", {}},
        {"comctl32", {}},
        {"gdi32", {}},
    };
    return modules;
}

std::mutex missingMutex;
std::vector<std::string> missingFunctions;

// Reports whether SetMissingSystemFunctions listed the name. GetProcAddress uses this to hide a
// built-in export, so the program runs as if that function were absent.
bool Missing(std::string_view name)
{
    std::lock_guard lock(missingMutex);
    return std::find(missingFunctions.begin(), missingFunctions.end(), name) != missingFunctions.end();
}

// The name is taken by value so it can be lowered and stripped in place: "USER32.DLL" becomes
// "user32" and matches. A bare ".dll" keeps its suffix because the size check needs more than four
// characters, and a name with a directory never matches.
BuiltinModule* BuiltinByName(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.size() > 4 && name.ends_with(".dll"))
        name.resize(name.size() - 4);
    for (auto& m : BuiltinModules())
        if (name == m.name)
            return &m;
    return nullptr;
}

BuiltinModule* BuiltinByHandle(HMODULE module)
{
    for (auto& m : BuiltinModules())
        if (reinterpret_cast<HMODULE>(&m) == module)
            return &m;
    return nullptr;
}

std::string Utf8(LPCWSTR text)
{
    return brimvale::win32::detail::ToQString(text).toStdString();
}

struct ComState {
    int count = 0;
    DWORD model = COINIT_APARTMENTTHREADED;
};
thread_local ComState com;

// Only its address matters: GetProcessHeap returns it, and HeapAlloc and HeapFree accept no other
// handle before falling through to malloc and free.
char processHeap;

// Follows the GetModuleFileNameW contract. If the path and its terminator fit, the path is copied
// and its length without the terminator is returned. Otherwise it is truncated, terminated, and
// size is returned with ERROR_INSUFFICIENT_BUFFER. Example: a 10-unit path with size 8 copies 7
// units plus a zero and returns 8.
DWORD CopyPath(const std::string& path, LPWSTR buffer, DWORD size)
{
    const std::wstring wide = brimvale::win32::detail::WideFromUtf8(path);
    // With a size of zero nothing may be written, not even the terminator.
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (wide.size() + 1 > size) {
        std::memcpy(buffer, wide.data(), (size - 1) * sizeof(wchar_t));
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    return static_cast<DWORD>(wide.size());
}

} // namespace

namespace brimvale::win32::detail {

HMODULE MainModule()
{
    // dlopen with a null name yields the main program's handle. The static makes every call return
    // the same value, so the comparisons in GetModuleFileNameW and FreeLibrary hold.
    static void* self = dlopen(nullptr, RTLD_NOW);
    return reinterpret_cast<HMODULE>(self);
}

} // namespace brimvale::win32::detail

namespace brimvale::win32 {

// The new list replaces the old one entirely; an empty vector makes every built-in export visible
// again.
void SetMissingSystemFunctions(std::vector<std::string> names)
{
    std::lock_guard lock(missingMutex);
    missingFunctions = std::move(names);
}

} // namespace brimvale::win32

using brimvale::win32::detail::MainModule;

extern "C" {

DWORD WINAPI GetLastError(void)
{
    return lastError;
}

void WINAPI SetLastError(DWORD dwErrCode)
{
    lastError = dwErrCode;
}

DWORD WINAPI GetCurrentThreadId(void)
{
    // The kernel thread id is fetched on a thread's first call and cached, so the syscall runs
    // once per thread.
    thread_local const DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
    return id;
}

DWORD WINAPI GetCurrentProcessId(void)
{
    return static_cast<DWORD>(getpid());
}

DWORD WINAPI GetTickCount(void)
{
    using namespace std::chrono;
    // Narrowing to 32 bits makes the value wrap after 2^32 ms, about 49.7 days. The steady clock's
    // epoch is unspecified, so only differences between two readings mean anything.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName)
{
    if (!lpModuleName)
        return MainModule();
    const std::string name = Utf8(lpModuleName);
    if (BuiltinModule* m = BuiltinByName(name))
        return reinterpret_cast<HMODULE>(m);
    // RTLD_NOLOAD only finds a library that is already loaded; it never loads one, so an unloaded
    // name fails with ERROR_MOD_NOT_FOUND.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    dlclose(handle); // no reference is taken, as on Windows
    return reinterpret_cast<HMODULE>(handle);
}

DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize)
{
    // A null handle and the program's own handle both answer with the target of /proc/self/exe.
    if (!hModule || hModule == MainModule()) {
        QFile link(QStringLiteral("/proc/self/exe"));
        const QString target = link.symLinkTarget();
        if (target.isEmpty()) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
        return CopyPath(target.toStdString(), lpFilename, nSize);
    }
    // Built-in modules have no file behind them, so they have no name to report.
    if (BuiltinByHandle(hModule)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    link_map* map = nullptr;
    // The link map of a dlopen handle holds the path under which the library was loaded; that path
    // is what gets copied out.
    if (dlinfo(reinterpret_cast<void*>(hModule), RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    return CopyPath(map->l_name, lpFilename, nSize);
}

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName)
{
    if (!lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (BuiltinModule* m = BuiltinByName(lpLibFileName))
        return reinterpret_cast<HMODULE>(m);
    // RTLD_LOCAL keeps the library's symbols out of global symbol lookup, so they are reached only
    // through GetProcAddress on this handle.
    void* handle = dlopen(lpLibFileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(handle);
}

HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName)
{
    if (!lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryA(Utf8(lpLibFileName).c_str());
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    // Ordinals (integer resource values) are not looked up. A null module fails with
    // ERROR_INVALID_HANDLE; a null or ordinal name fails with ERROR_PROC_NOT_FOUND.
    if (!hModule || !lpProcName || IS_INTRESOURCE(lpProcName)) {
        SetLastError(!hModule ? ERROR_INVALID_HANDLE : ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // In a built-in module only the listed exports are found, and even a listed name is refused
    // once it is marked missing.
    if (BuiltinModule* m = BuiltinByHandle(hModule)) {
        for (const auto& e : m->exports)
            if (std::string_view(e.name) == lpProcName && !Missing(lpProcName))
                return e.function;
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(reinterpret_cast<void*>(hModule), lpProcName);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule)
{
    if (!hLibModule) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Built-in modules and the main program are never closed; freeing them succeeds without
    // effect, which keeps the handle cached by MainModule usable.
    if (BuiltinByHandle(hLibModule) || hLibModule == MainModule())
        return TRUE;
    return dlclose(reinterpret_cast<void*>(hLibModule)) == 0 ? TRUE : FALSE;
}

HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
    // A zero-byte request allocates one byte, so success always gives a non-null pointer that
    // LocalFree can release.
    void* p = (uFlags & LMEM_ZEROINIT) ? std::calloc(1, uBytes ? uBytes : 1) : std::malloc(uBytes ? uBytes : 1);
    if (!p)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return p;
}

HLOCAL WINAPI LocalFree(HLOCAL hMem)
{
    // Returns null, the value LocalFree gives on success.
    std::free(hMem);
    return nullptr;
}

HANDLE WINAPI GetProcessHeap(void)
{
    return &processHeap;
}

LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes)
{
    if (hHeap != &processHeap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* p = (dwFlags & HEAP_ZERO_MEMORY) ? std::calloc(1, dwBytes ? dwBytes : 1)
                                           : std::malloc(dwBytes ? dwBytes : 1);
    if (!p)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return p;
}

BOOL WINAPI HeapFree(HANDLE hHeap, DWORD /*dwFlags*/, LPVOID lpMem)
{
    if (hHeap != &processHeap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::free(lpMem);
    return TRUE;
}

HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit)
{
    if (pvReserved)
        return E_INVALIDARG;
    // Any flags that include the apartment-threaded bit select that model; all other flags select
    // multithreaded.
    const DWORD model = (dwCoInit & COINIT_APARTMENTTHREADED) ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED;
    // Nested initialisation on one thread: the same model adds to the count and returns S_FALSE. A
    // different model fails with RPC_E_CHANGED_MODE and is not counted, so no CoUninitialize call
    // is owed for it.
    if (com.count > 0) {
        if (com.model != model)
            return RPC_E_CHANGED_MODE;
        ++com.count;
        return S_FALSE;
    }
    com.model = model;
    com.count = 1;
    return S_OK;
}

void WINAPI CoUninitialize(void)
{
    // Calls made after the count has reached zero are ignored.
    if (com.count > 0)
        --com.count;
}

} // extern "C"
