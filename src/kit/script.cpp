// Reading headless input scripts. "#" starts a comment, except in the text of `type`, where only a line that
// starts with "#" is one (so that "#" can be typed).
#include "kit/script.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "kit/kit.h"
#include "kit/text_map.h"

namespace {

bool Number(const std::string& s, long lo, long hi, long* out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 0);  // decimal, or 0x hexadecimal
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    return w;
}

// The library's key code (character, or scan code times 256) as a kit key (character, or 0x100 + scan code).
bool KitKeyFromLibraryCode(long code, int* key) {
    if (code >= 0 && code <= 0xFF) {
        *key = static_cast<int>(code);
        return true;
    }
    if (code > 0xFF && code <= 0xFF00 && (code & 0xFF) == 0) {
        *key = KEY_SCAN + static_cast<int>(code >> 8);
        return true;
    }
    return false;
}

}  // namespace

bool KitParseScript(const std::string& text, std::vector<ScriptCommand>* out, HeadlessScriptError* error) {
    std::vector<ScriptCommand> cmds;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) {
            error->line = number;
            error->message = why;
        }
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#') continue;
        const size_t verbEnd = raw.find_first_of(" \t", start);
        const std::string verb = raw.substr(start, verbEnd == std::string::npos ? std::string::npos : verbEnd - start);
        ScriptCommand c;
        c.line = number;
        if (verb == "type") {
            // The rest of the line after one separating blank, as typed.
            const std::string rest = verbEnd == std::string::npos ? "" : raw.substr(verbEnd + 1);
            int lost = 0;
            c.kind = ScriptCommand::Type;
            c.text = KitUtf8ToCp437(rest, &lost);
            if (lost) return fail("type: a character that code page 437 does not have");
            if (c.text.empty()) return fail("type: no text");
            cmds.push_back(c);
            continue;
        }
        std::string body = verbEnd == std::string::npos ? "" : raw.substr(verbEnd);
        if (const size_t hash = body.find('#'); hash != std::string::npos) body.erase(hash);
        const std::vector<std::string> args = Words(body);
        long v1 = 0, v2 = 0;
        if (verb == "move" || verb == "click") {
            if (args.size() != 2 || !Number(args[0], -32768, 32767, &v1) || !Number(args[1], -32768, 32767, &v2))
                return fail(verb + ": expected X Y");
            c.kind = verb == "move" ? ScriptCommand::Move : ScriptCommand::Click;
            c.a = static_cast<int>(v1);
            c.b = static_cast<int>(v2);
        } else if (verb == "down" || verb == "up") {
            c.kind = verb == "down" ? ScriptCommand::Down : ScriptCommand::Up;
            if (args.empty() || (args.size() == 1 && args[0] == "left")) c.a = MOUSE_LEFT_BUTTON;
            else if (args.size() == 1 && args[0] == "right") c.a = MOUSE_RIGHT_BUTTON;
            else return fail(verb + ": expected left or right");
        } else if (verb == "key") {
            int key = 0;
            if (args.empty() || args.size() > 2 || !Number(args[0], 0, 0xFFFF, &v1) || !KitKeyFromLibraryCode(v1, &key))
                return fail("key: expected a key code (a character below 256, or a scan code times 256) and flags");
            c.kind = ScriptCommand::Key;
            c.a = key;
            c.b = -1;
            if (args.size() == 2) {
                if (!Number(args[1], 0, 0xFFFF, &v2)) return fail("key: shift flags must be a number from 0 to 0xFFFF");
                c.b = static_cast<int>(v2);
            }
        } else if (verb == "shift") {
            if (args.size() != 1 || !Number(args[0], 0, 0xFFFF, &v1))
                return fail("shift: expected flags from 0 to 0xFFFF");
            c.kind = ScriptCommand::Shift;
            c.a = static_cast<int>(v1);
        } else if (verb == "wait") {
            if (args.size() != 1 || !Number(args[0], 0, 100000000, &v1))
                return fail("wait: expected hundredths from 0 to 100000000");
            c.kind = ScriptCommand::Wait;
            c.a = static_cast<int>(v1);
        } else if (verb == "shot") {
            if (args.size() != 1) return fail("shot: expected one file name");
            c.kind = ScriptCommand::Shot;
            c.text = args[0];
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        cmds.push_back(c);
    }
    if (out) *out = std::move(cmds);
    if (error) *error = HeadlessScriptError{};
    return true;
}
