// Prints App.Path, byte for byte, for the test that copies this program into oddly named folders.
#include "forms/runtime.h"

#include <cstdio>
#include <string>

int main() {
    const std::string path = forms::App.Path();
    std::fwrite(path.data(), 1, path.size(), stdout);
    return 0;
}
