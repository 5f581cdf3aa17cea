// Kernel calls: Sleep, the tick count, the current folder and wsprintfA.
#include "core.h"

#include "host/host.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace win32::core {

std::string hostPath(const char* path) {
    std::string p = path ? path : "";
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

} // namespace win32::core

void WINAPI Sleep(DWORD ms) {
    // Nothing is painted while the thread sleeps: what was drawn before must be on the screen.
    win32::core::flushSurfaces();
    host::sleepMs(static_cast<int>(ms));
}

DWORD WINAPI GetTickCount(void) {
    return static_cast<DWORD>(host::nowMs());
}

DWORD WINAPI GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
    std::vector<char> cwd(4096);
    while (!getcwd(cwd.data(), cwd.size())) {
        if (cwd.size() > (1u << 20))
            return 0;
        cwd.resize(cwd.size() * 2);
    }
    const DWORD length = static_cast<DWORD>(std::strlen(cwd.data()));
    if (!buffer || bufferLength < length + 1)
        return length + 1; // the size needed, nothing written
    std::memcpy(buffer, cwd.data(), length + 1);
    return length;
}

int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer || !format)
        return 0;
    char text[1025];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0)
        n = 0;
    if (n > 1024)
        n = 1024; // at most 1024 characters are written, then the terminating zero
    std::memcpy(buffer, text, static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}
