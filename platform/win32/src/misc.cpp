// Kernel, multimedia, boxes and help: the calls that hand straight over to host.
#include "core.h"
#include "resources_internal.h"

#include "host/host.h"
#include "host/testing.h"
#include "host/window.h"
#include "win32/testing.h"

#include <QImage>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

enum class HelpFile { Read, Missing, NotAFile, TooLarge, Unreadable };

// Far above any help text; a larger file is refused rather than read.
constexpr std::size_t kHelpFileLimit = std::size_t{1} << 20;

// Reads a help file only when the path names a regular file of at most kHelpFileLimit bytes. The
// open never waits (a FIFO with no writer, a device), and the type and size are checked on the
// opened descriptor, so what is read is what was checked.
HelpFile readHelpFile(const std::string& path, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? HelpFile::Missing
               : errno == EISDIR                   ? HelpFile::NotAFile
                                                   : HelpFile::Unreadable;
    struct stat st {};
    HelpFile result = HelpFile::Read;
    if (::fstat(fd, &st) != 0)
        result = HelpFile::Unreadable;
    else if (!S_ISREG(st.st_mode))
        result = HelpFile::NotAFile;
    else if (st.st_size > static_cast<off_t>(kHelpFileLimit))
        result = HelpFile::TooLarge;
    if (result == HelpFile::Read) {
        // One byte past the limit tells a file that grew after the check from one that did not.
        std::string buffer(kHelpFileLimit + 1, '\0');
        std::size_t got = 0;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = HelpFile::Unreadable;
                break;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (result == HelpFile::Read && got > kHelpFileLimit)
            result = HelpFile::TooLarge;
        if (result == HelpFile::Read) {
            buffer.resize(got);
            text = std::move(buffer);
        }
    }
    ::close(fd);
    return result;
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

BOOL WINAPI WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    const std::string path = hostPath(helpFile);
    win32::testing::HelpRequest request;
    request.file = helpFile ? helpFile : "";
    request.command = command;
    request.data = data;
    if (command == HELP_QUIT) {
        helpLog().push_back(request);
        host::closeHelpViewer();
        return TRUE;
    }
    std::string text;
    const HelpFile result = readHelpFile(path, text);
    request.fileReadable = result == HelpFile::Read;
    if (request.fileReadable) {
        // Show the readable text of the file; anything else is left out.
        for (char c : text)
            if (c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 32)
                request.text += c;
    } else if (result == HelpFile::Missing) {
        request.text = "Cannot find or open the help file\n\n" + path +
                       "\n\nCheck that the file exists in this folder and can be read.";
    } else {
        const char* reason = result == HelpFile::NotAFile   ? "is not a file."
                             : result == HelpFile::TooLarge ? "is too large."
                                                            : "cannot be read.";
        request.text = "The help file\n\n" + path + "\n\n" + reason;
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    int ownerId = 0;
    if (win32::core::Window* w = win32::core::window(owner))
        if (win32::core::Window* t = win32::core::window(win32::core::topLevelOf(w->id)))
            ownerId = t->hostWindow;
    host::showHelpViewer(ownerId, "Help - " + name, request.text);
    helpLog().push_back(request);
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
    host::closeHelpViewer();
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
