// The message log SPY.LOG (in the program's folder) filled as far as the disk lets it, for the scenario of a
// full disk:
//   msglog_probe LINES   creates the log and appends up to LINES numbered lines of 60 characters, stopping at
//                        the first that sets an error; prints "appended N", then "error CODE: MESSAGE" (code 0
//                        when every line went in); reads every appended line back and prints "read back N
//                        differ M"; opens the log again and prints "reopened N lines"; last, appends the line
//                        that did not go in once more and closes the log, which ends the program through the
//                        fatal-error report when it could not be written again.
//   msglog_probe LINES GO  the same, but after "appended N" it waits (up to a minute) until the file GO exists
//                        before it reads back: a run that another run of the program overlaps.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "mechanism/msglog.h"

using namespace kavro;

namespace {

void Line(int n, char* out, size_t size) {
    std::snprintf(out, size, "line %06d %s", n, "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ");
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 0;
    TraceOpen(1);
    ErrorInit();
    InitBasic(argv[0]);
    OpenLog(0);
    char text[LogLineSize];
    int appended = 0;
    for (int n = 0; n < lines && ErrorCode == 0; ++n) {
        Line(n, text, sizeof text);
        AppendLine("%s", text);
        if (ErrorCode == 0) ++appended;
    }
    char message[ErrorMessageSize] = "";
    if (ErrorCode != 0) GetErrorMessage(message);
    std::printf("appended %d\nerror %d: %s\n", appended, int(ErrorCode), message);
    std::fflush(stdout);
    if (argc > 2)
        for (int waited = 0; waited < 6000 && access(argv[2], F_OK) != 0; ++waited) usleep(10000);
    ErrorCode = 0;  // seen and said: the rest of the run reads what is stored

    int differ = 0;
    char want[LogLineSize], got[LogLineSize];
    for (int n = 0; n < appended; ++n) {
        Line(n, want, sizeof want);
        ReadLine(n, got);
        differ += std::strcmp(want, got) != 0;
    }
    std::printf("read back %d differ %d\n", appended, differ);
    OpenLog(1);
    std::printf("reopened %ld lines\n", long(LineCount));
    std::fflush(stdout);

    Line(appended, text, sizeof text);
    AppendLine("%s", text);
    CloseLog();
    CloseBasic();
    ErrorClose();
    TraceClose();
    return 0;
}
