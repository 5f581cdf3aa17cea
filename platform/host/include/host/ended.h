// The end of the program as a test sees it; kept apart so that layers above can name it without
// the rest of the host.
#pragma once

namespace host {

// Thrown by endProgram() on a test's virtual clock, where the process goes on; the program itself
// exits.
struct ProgramEnded {
    int code = 0;
};

} // namespace host
