// Kernel, multimedia, boxes and help: the calls that hand straight over to host.
#include "core.h"
#include "resources_internal.h"

#include "host/host.h"
#include "host/testing.h"
#include "host/window.h"
#include "win32/testing.h"

#include <QImage>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::vector<win32::testing::HelpRequest>& helpLog() {
    static std::vector<win32::testing::HelpRequest> log;
    return log;
}

// Programs write Windows paths; the host takes either separator.
std::string hostPath(const char* path) {
    std::string p = path ? path : "";
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

} // namespace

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

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    QWidget* widget = nullptr;
    HWND top = nullptr;
    if (win32::core::Window* w = win32::core::window(owner)) {
        top = win32::core::makeHandle<HWND>(win32::core::topLevelOf(w->id));
        if (win32::core::Window* t = win32::core::window(top))
            widget = host::windowWidget(t->hostWindow);
    }
    // The owner takes no input while its box is open, as on the original platform.
    HWND focus = GetFocus();
    const bool disable = top && IsWindowEnabled(top);
    if (disable)
        EnableWindow(top, FALSE);
    const int answer =
        host::messageBox(widget, text ? text : "", caption ? caption : "Error", type);
    if (disable && IsWindow(top)) {
        EnableWindow(top, TRUE);
        if (IsWindow(focus))
            SetFocus(focus);
    }
    return answer;
}

BOOL WINAPI MessageBeep(UINT) {
    host::beep();
    return TRUE;
}

BOOL WINAPI sndPlaySoundA(LPCSTR soundName, UINT) {
    if (!soundName) {
        host::stopSound();
        return TRUE;
    }
    return host::playSound(hostPath(soundName)) ? TRUE : FALSE;
}

BOOL WINAPI WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    const std::string path = hostPath(helpFile);
    win32::testing::HelpRequest request;
    request.file = helpFile ? helpFile : "";
    request.command = command;
    request.data = data;
    if (command == HELP_QUIT) {
        helpLog().push_back(request);
        if (!host::isTestMode())
            host::closeHelpViewer();
        return TRUE;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
        request.fileReadable = !in.bad();
    }
    helpLog().push_back(request);
    std::string shown;
    if (request.fileReadable) {
        // Show the readable text of the file; anything else is left out.
        for (char c : text)
            if (c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 32)
                shown += c;
    } else {
        shown = "Cannot find or open the help file\n\n" + path +
                "\n\nCheck that the file exists in this folder and can be read.";
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!host::isTestMode())
        host::showHelpViewer("Help - " + name, shown);
    return TRUE;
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
        n = 1024; // the original's limit
    std::memcpy(buffer, text, static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

namespace win32::controls {
void registerClasses();
}
namespace win32::dialogs {
void reset();
}

void WINAPI InitCommonControls(void) {
    win32::controls::registerClasses();
}

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    win32::controls::registerClasses();
    return TRUE;
}

namespace win32::testing {

void reset() {
    host::testing::useVirtualClock();
    core::installPresenter();
    dialogs::reset();
    core::resetTimers();
    core::resetWindows();
    core::destroyAllGdi();
    controls::registerClasses();
    helpLog().clear();
    host::testing::clearRecords();
}

const std::vector<HelpRequest>& helpRequests() {
    return helpLog();
}
void clearHelpRequests() {
    helpLog().clear();
}

bool saveWindowPng(HWND hwnd, const std::string& path) {
    core::Window* w = core::window(hwnd);
    if (!w)
        return false;
    const core::Surface& s = w->parent == 0 ? core::composed(w->id) : w->surface;
    if (s.width <= 0 || s.height <= 0)
        return false;
    QImage img(reinterpret_cast<const uchar*>(s.pixels.data()), s.width, s.height, s.width * 4,
               QImage::Format_RGB32);
    return img.save(QString::fromStdString(path));
}

} // namespace win32::testing
