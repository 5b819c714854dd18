// Reading headless input scripts. "#" starts a comment, except in the text of `type`, `clip` and `clipis`,
// where only a line that starts with "#" is one (so that "#" can be typed).
#include "kit/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "kit/kit.h"
#include "kit/text_map.h"

namespace kavro {

namespace {

// What of an unknown word a message shows.
constexpr size_t kEchoLimit = 40;

// Succeeds only when the whole string is one number within lo..hi, and leaves out untouched
// otherwise. With base 0 the prefix picks the radix: 0x1B is 27, and a leading zero means octal,
// so 010 is 8.
bool Number(const std::string& s, long lo, long hi, long* out) {
    // For an empty string strtol converts nothing and leaves end on the terminator, which would
    // pass the test below as a valid 0.
    if (s.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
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

// The library's key code (character, or scan code times 256) as a kit key (KitKeyFromKey), when it is one.
bool KitKeyFromLibraryCode(long code, int* key) {
    if (code < 0 || code > 0xFF00 || (code > 0xFF && (code & 0xFF) != 0)) return false;
    *key = KitKeyFromKey(static_cast<uint16_t>(code));
    return true;
}

// The button a word of `down` or `up` names (KitInputKinds); 0 for none.
int ButtonNamed(const std::string& word, bool press) {
    for (const KitInputKind& kind : KitInputKinds)
        if (kind.button != 0 && kind.word && kind.press == press && word == kind.word) return kind.button;
    return 0;
}

// "left, right or middle": the buttons' words, for the message about another one.
std::string ButtonWords() {
    std::vector<const char*> words;
    for (const KitInputKind& kind : KitInputKinds)
        if (kind.button != 0 && kind.word && kind.press) words.push_back(kind.word);
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
        text += words[i];
    }
    return text;
}

// `wheel N` and `hwheel N`: N notches of the wheel its verb names (KitInputKinds) at the pointer, negative up
// (or left), positive down (or right). False, with the reason, when the line is not one.
bool ParseWheel(const std::string& verb, const std::vector<std::string>& args, ScriptCommand* c, std::string* why) {
    long steps = 0;
    if (args.size() != 1 || !Number(args[0], -KitWheelLimit, KitWheelLimit, &steps) || steps == 0) {
        *why = verb + ": expected the notches, from -" + std::to_string(KitWheelLimit) + " (up) to " +
               std::to_string(KitWheelLimit) + " (down), not 0";
        return false;
    }
    c->kind = ScriptCommand::Wheel;
    c->a = static_cast<int>(steps);
    c->b = KitWheelKind(verb.c_str())->flag;
    return true;
}

}  // namespace

// max counts bytes of text, not of the result, where an escaped byte takes four characters. With
// max 40, a text of 40 bytes is shown whole and one of 41 gets its first 40 and the dots.
std::string KitScriptEcho(const std::string& text, size_t max) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == max) return out + "...";
        // Plain char may be signed; without the cast byte 0xE9 could be negative and print as
        // FFFFFFE9.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Returns false so that a caller can record the error and leave in one statement. Setting failed_
// makes later calls of Line return before they touch error, so the first failure stays reported.
bool ScriptParser::Fail(const std::string& why, HeadlessScriptError* error) {
    failed_ = true;
    if (error) {
        error->line = number_;
        error->message = why;
    }
    return false;
}

bool ScriptParser::Line(const std::string& line, HeadlessScriptError* error) {
    if (failed_) return false;
    ++number_;
    std::string raw = line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // The length first: a reader may hand over only the start of a line that is past the bound.
    if (raw.size() > HeadlessScriptLineLimit)
        return Fail("the line is longer than " + std::to_string(HeadlessScriptLineLimit) + " bytes", error);
    bytes_ += line.size() + 1;
    if (bytes_ > HeadlessScriptSizeLimit)
        return Fail("the script is longer than " + std::to_string(HeadlessScriptSizeLimit) + " bytes", error);
    const size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos || raw[start] == '#') return true;
    const size_t verbEnd = raw.find_first_of(" \t", start);
    const std::string verb = raw.substr(start, verbEnd == std::string::npos ? std::string::npos : verbEnd - start);
    ScriptCommand c;
    c.line = number_;
    if (verb == "type") {
        // The rest of the line after one separating blank, as typed.
        const std::string rest = verbEnd == std::string::npos ? "" : raw.substr(verbEnd + 1);
        int lost = 0;
        c.kind = ScriptCommand::Type;
        c.text = KitUtf8ToCp437(rest, &lost);
        if (lost) return Fail("type: a character that code page 437 does not have", error);
        if (c.text.empty()) return Fail("type: no text", error);
        commands_.push_back(std::move(c));
        return true;
    }
    if (verb == "clip" || verb == "clipis") {
        // The desktop clipboard's text as another program puts it there, or as it must be: the rest of the
        // line after one separating blank, as it stands (UTF-8, or any bytes); nothing is an empty clipboard.
        c.kind = verb == "clip" ? ScriptCommand::Clip : ScriptCommand::ClipIs;
        c.text = verbEnd == std::string::npos ? "" : raw.substr(verbEnd + 1);
        commands_.push_back(std::move(c));
        return true;
    }
    std::string body = verbEnd == std::string::npos ? "" : raw.substr(verbEnd);
    if (const size_t hash = body.find('#'); hash != std::string::npos) body.erase(hash);
    const std::vector<std::string> args = Words(body);
    long v1 = 0, v2 = 0;
    if (verb == "move" || verb == "click") {
        if (args.size() != 2 || !Number(args[0], -32768, 32767, &v1) || !Number(args[1], -32768, 32767, &v2))
            return Fail(verb + ": expected X Y", error);
        c.kind = verb == "move" ? ScriptCommand::Move : ScriptCommand::Click;
        c.a = static_cast<int>(v1);
        c.b = static_cast<int>(v2);
    } else if (verb == "down" || verb == "up") {
        c.kind = verb == "down" ? ScriptCommand::Down : ScriptCommand::Up;
        c.a = args.empty() ? MOUSE_LEFT_BUTTON : args.size() == 1 ? ButtonNamed(args[0], verb == "down") : 0;
        if (c.a == 0) return Fail(verb + ": expected " + ButtonWords(), error);
    } else if (verb == "key") {
        int key = 0;
        if (args.empty() || args.size() > 2 || !Number(args[0], 0, 0xFFFF, &v1) || !KitKeyFromLibraryCode(v1, &key))
            return Fail("key: expected a key code (a character below 256, or a scan code times 256) and flags", error);
        c.kind = ScriptCommand::Key;
        c.a = key;
        c.b = -1;
        if (args.size() == 2) {
            if (!Number(args[1], 0, 0xFFFF, &v2)) return Fail("key: shift flags must be a number from 0 to 0xFFFF", error);
            c.b = static_cast<int>(v2);
        }
    } else if (verb == "shift") {
        if (args.size() != 1 || !Number(args[0], 0, 0xFFFF, &v1))
            return Fail("shift: expected flags from 0 to 0xFFFF", error);
        c.kind = ScriptCommand::Shift;
        c.a = static_cast<int>(v1);
    } else if (verb == "wait") {
        if (args.size() != 1 || !Number(args[0], 0, 100000000, &v1))
            return Fail("wait: expected hundredths from 0 to 100000000", error);
        // The virtual clock is bounded; a script cannot ask for more time than it has.
        waits_ += v1;
        if (waits_ > HeadlessClockLimit)
            return Fail("wait: the script's waits add up to more than " + std::to_string(HeadlessClockLimit) +
                            " hundredths",
                        error);
        c.kind = ScriptCommand::Wait;
        c.a = static_cast<int>(v1);
    } else if (verb == "check") {
        if (!args.empty()) return Fail("check: takes nothing", error);
        c.kind = ScriptCommand::Check;
    } else if (verb.find('\0') == std::string::npos && KitWheelKind(verb.c_str()) != nullptr) {
        // Only the whole word: a verb with a zero byte in it would read as its start, and echo the byte.
        std::string why;
        if (!ParseWheel(verb, args, &c, &why)) return Fail(why, error);
    } else if (verb == "shot") {
        if (args.size() != 1) return Fail("shot: expected one file name", error);
        c.kind = ScriptCommand::Shot;
        c.text = args[0];
    } else {
        return Fail("unknown command \"" + KitScriptEcho(verb, kEchoLimit) + "\"", error);
    }
    commands_.push_back(std::move(c));
    return true;
}

// Leaves out untouched on failure. An empty text is a valid script without commands.
bool KitParseScript(const std::string& text, std::vector<ScriptCommand>* out, HeadlessScriptError* error) {
    ScriptParser parser;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (!parser.Line(text.substr(at, end - at), error)) return false;
        // For "wait 5\ncheck" the first line ends at 6 and the next starts at 7. A final newline
        // puts at on the text's size, so no extra empty line is parsed.
        at = end + 1;
    }
    if (out) *out = parser.Take();
    if (error) *error = HeadlessScriptError{};
    return true;
}

bool KitReadScriptFile(const char* path, std::vector<ScriptCommand>* out, HeadlessScriptError* error) {
    auto unreadable = [&](const std::string& why) {
        if (error) {
            error->line = 0;
            error->message = why;
        }
        return false;
    };
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return unreadable(std::strerror(errno));
    struct stat st;
    // Opening a folder for reading can succeed, so it is refused here. The error is kept in e
    // because close may change errno.
    const int e = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (e != 0) {
        close(fd);
        return unreadable(std::strerror(e));
    }
    ScriptParser parser;
    std::string line;  // the line being read, cut once it is surely past the bound
    bool cut = false;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            close(fd);
            return unreadable(std::strerror(e));
        }
        if (n == 0) break;
        for (ssize_t i = 0; i < n;) {
            const char* nl = static_cast<const char*>(std::memchr(buf + i, '\n', static_cast<size_t>(n - i)));
            const ssize_t end = nl ? nl - buf : n;
            // One byte past the bound and a '\r' are enough for the parser to see the line is too long.
            const size_t room = HeadlessScriptLineLimit + 2 - line.size();
            // line never grows past the limit plus 2, because a cut returns below, so room cannot
            // wrap below zero.
            const size_t take = std::min(static_cast<size_t>(end - i), room);
            line.append(buf + i, take);
            cut = cut || take < static_cast<size_t>(end - i);
            if (cut) {
                // The parser stops at a line past the bound; no need to read the rest of it.
                close(fd);
                // This call is sure to fail: the cut line holds the limit plus 2 bytes, and
                // dropping a '\r' still leaves one too many.
                parser.Line(line, error);
                return false;
            }
            // The line goes on in the next block; what was read of it stays in line.
            if (!nl) break;
            if (!parser.Line(line, error)) {
                close(fd);
                return false;
            }
            line.clear();
            i = end + 1;
        }
    }
    close(fd);
    // A last line without a newline is still pending here. An empty rest is not a line, which
    // matches KitParseScript.
    if (!line.empty() && !parser.Line(line, error)) return false;
    if (out) *out = parser.Take();
    if (error) *error = HeadlessScriptError{};
    return true;
}

}  // namespace kavro
