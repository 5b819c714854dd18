// The headless input-script reader over any text: it either accepts the script, with every command
// inside the ranges the device relies on, numbered with its own line and inside the script's bounds, or
// refuses it naming a line that exists and a reason fit for a terminal. Read from a file, line by line, the
// same bytes give the same answer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/script.h"

using namespace kavro;

namespace {

const std::string &ScratchFile() {
    static std::string path;
    if (path.empty()) {
        char pattern[] = "/tmp/kavro-fuzz-script-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        close(fd);
        path = pattern;
        std::atexit([] { unlink(path.c_str()); });
    }
    return path;
}

bool Same(const ScriptCommand &a, const ScriptCommand &b) {
    return a.kind == b.kind && a.a == b.a && a.b == b.b && a.text == b.text && a.line == b.line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<size_t> lineLength(1, 0);  // per line, from 1, its bytes without the '\n'
    lineLength.push_back(0);
    for (char c : text) {
        if (c == '\n') lineLength.push_back(0);
        else ++lineLength.back();
    }
    const int lines = static_cast<int>(lineLength.size()) - 1;
    std::vector<ScriptCommand> commands;
    HeadlessScriptError error;
    error.line = -7;
    const bool ok = KitParseScript(text, &commands, &error);

    // The file reader agrees, command for command or on the same bad line.
    const std::string &path = ScratchFile();
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) std::abort();
    std::vector<ScriptCommand> fromFile;
    HeadlessScriptError fileError;
    if (KitReadScriptFile(path.c_str(), &fromFile, &fileError) != ok) std::abort();
    if (fileError.line != error.line || fileError.message != error.message) std::abort();
    if (fromFile.size() != (ok ? commands.size() : 0)) std::abort();
    for (size_t i = 0; i < fromFile.size(); ++i)
        if (!Same(fromFile[i], commands[i])) std::abort();

    if (!ok) {
        if (error.line < 1 || error.line > lines || error.message.empty()) std::abort();
        for (unsigned char c : error.message)
            if (c < 0x20 || c == 0x7F) std::abort();
        return 0;
    }
    if (error.line != 0 || !error.message.empty()) std::abort();
    int previous = 0;
    int64_t waits = 0;
    for (const ScriptCommand &c : commands) {
        if (c.line < 1 || c.line > lines || c.line <= previous) std::abort();
        if (lineLength[c.line] > HeadlessScriptLineLimit + 1) std::abort();  // a '\r' before the end is not counted
        previous = c.line;
        switch (c.kind) {
            case ScriptCommand::Move:
            case ScriptCommand::Click:
                if (c.a < -32768 || c.a > 32767 || c.b < -32768 || c.b > 32767) std::abort();
                break;
            case ScriptCommand::Key:
                if (c.a < 0 || c.a > 0x1FF || c.b < -1 || c.b > 0xFFFF) std::abort();
                break;
            case ScriptCommand::Shift:
                if (c.a < 0 || c.a > 0xFFFF) std::abort();
                break;
            case ScriptCommand::Wait:
                if (c.a < 0) std::abort();
                waits += c.a;
                break;
            case ScriptCommand::Type:
            case ScriptCommand::Shot:
                if (c.text.empty()) std::abort();
                break;
            default:
                break;
        }
    }
    if (waits > HeadlessClockLimit) std::abort();
    return 0;
}
