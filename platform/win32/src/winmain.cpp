// The process entry of a program written against the layer: starts the host, then the program's
// WinMain with the show command its starter asks for (always SW_SHOWDEFAULT here).
#include "win32/windows.h"

#include "host/host.h"

#include <string>

int main(int argc, char** argv) {
    host::initApp(argc, argv);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
