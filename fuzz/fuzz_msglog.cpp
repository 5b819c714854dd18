// The message log's index over any SPY.LOG: every line reads back inside its buffer, numbers outside
// the log give empty lines, and a line appended afterwards reads back as written.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common.h"
#include "mechanism/msglog.h"

using namespace kavro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::Folder();
    fuzzsupport::WriteFile("SPY.LOG", data, size);
    ErrorCode = 0;
    OpenLog(1);
    if (ErrorCode != 0) std::abort();
    char line[LogLineSize + 1];
    line[LogLineSize] = 'G';  // guard byte past the caller's buffer
    for (int32_t n = -1; n <= LineCount + 1; n++) {
        ReadLine(n, line);
        if (line[LogLineSize] != 'G') std::abort();
        if (std::memchr(line, 0, LogLineSize) == nullptr) std::abort();
        if ((n < 0 || n >= LineCount) && line[0] != 0) std::abort();
    }
    for (int32_t i = 0; i + 1 < LineCount + 1; i++) {
        if (LineStart[i] > LineStart[i + 1]) std::abort();
    }
    AppendLine("%s", "appended");
    ReadLine(LineCount - 1, line);
    if (std::strcmp(line, "appended") != 0) std::abort();
    ErrorCode = 0;
    CloseLog();
    return 0;
}
