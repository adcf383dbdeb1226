#pragma once
// The C run-time calls of the Windows host that glibc lacks, for builds that are not Windows.
// "CONOUT$" and "CONIN$" name the process's console (see AllocConsole and AttachConsole).
#include <cstdio>
#include <windows.h>

extern "C" {
int _dup2(int fd1, int fd2);
int _fileno(FILE* stream);
// On failure the stream is left as it was (and *stream_out is null).
errno_t freopen_s(FILE** stream_out, const char* path, const char* mode, FILE* stream);
}
