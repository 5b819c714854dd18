// The headless input-script reader over any text: it either accepts the script, with every command
// inside the ranges the device relies on and numbered with its own line, or refuses it naming a line
// that exists and a reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    int lines = 1;
    for (char c : text) lines += c == '\n';
    std::vector<ScriptCommand> commands;
    HeadlessScriptError error;
    error.line = -7;
    if (!KitParseScript(text, &commands, &error)) {
        if (error.line < 1 || error.line > lines || error.message.empty()) std::abort();
        return 0;
    }
    if (error.line != 0 || !error.message.empty()) std::abort();
    int previous = 0;
    for (const ScriptCommand &c : commands) {
        if (c.line < 1 || c.line > lines || c.line <= previous) std::abort();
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
                break;
            case ScriptCommand::Type:
            case ScriptCommand::Shot:
                if (c.text.empty()) std::abort();
                break;
            default:
                break;
        }
    }
    return 0;
}
