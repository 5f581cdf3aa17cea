// Help: WinHelpA and its viewer.
#include "core.h"

#include "host/host.h"
#include "host/window.h"

#include <fstream>
#include <sstream>

namespace win32::core {

std::vector<HelpRecord>& helpLog() {
    static std::vector<HelpRecord> log;
    return log;
}

} // namespace win32::core

BOOL WINAPI WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    const std::string path = win32::core::hostPath(helpFile);
    win32::core::HelpRecord request;
    request.file = helpFile ? helpFile : "";
    request.command = command;
    request.data = data;
    if (command == HELP_QUIT) {
        win32::core::helpLog().push_back(request);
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
    win32::core::helpLog().push_back(request);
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
