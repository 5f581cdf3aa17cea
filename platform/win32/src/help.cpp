// Help: WinHelpA and its viewer.
#include "core.h"

#include "host/host.h"
#include "host/window.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace win32::core {

std::vector<HelpRecord>& helpLog() {
    static std::vector<HelpRecord> log;
    return log;
}

} // namespace win32::core

namespace {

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

BOOL WINAPI WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    const std::string path = win32::core::hostPath(helpFile);
    win32::core::HelpRecord request;
    request.file = helpFile ? helpFile : "";
    request.command = command;
    request.data = data;
    if (command == HELP_QUIT) {
        win32::core::helpLog().push_back(request);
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
    win32::core::helpLog().push_back(request);
    return TRUE;
}
