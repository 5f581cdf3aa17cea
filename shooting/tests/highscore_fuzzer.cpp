// libFuzzer entry for the high-score readers: any bytes as the file's content. Built only with
// clang (target kestavor_highscore_fuzzer); run it as ./kestavor_highscore_fuzzer
// -max_total_time=60.
#include "kestavor/highscore.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using namespace highscore;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view line = firstLineOf(bytes.substr(0, MaxReadBytes));
    if (line.find('\r') != std::string_view::npos)
        std::abort();
    const std::int64_t stored = storedScore(line);
    if (stored > 99999999 || stored < -9999999)
        std::abort();
    const std::string name = shownName(line);
    const std::string score = shownScore(line);
    if (toWindows1252(name).size() > NameWidth || toWindows1252(score).size() > 9)
        std::abort();
    if (formatRecord(static_cast<std::int32_t>(stored), name).size() != RecordLength)
        std::abort();
    return 0;
}
