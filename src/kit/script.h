// Headless input scripts: one command a line (move, down, up, click, key, type, wheel, hwheel, shift, wait,
// shot, check, clip, clipis).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/headless.h"

namespace kavro {

struct ScriptCommand {
    enum Kind { Move, Down, Up, Click, Key, Type, Shift, Wait, Shot, Check, Clip, ClipIs, Wheel } kind = Move;
    // move/click: x, y; down/up: button (MOUSE_..._BUTTON); key: kit key, b: shift or -1; shift/wait: the
    // number; wheel: the notches, b: the wheel (MOUSE_WHEEL or MOUSE_HWHEEL)
    int a = 0, b = 0;
    std::string text;  // type: code page 437 bytes; shot: the file; clip, clipis: the clipboard's UTF-8
    int line = 0;
};

// Reads a script one line at a time, keeping its bounds: a line of more than HeadlessScriptLineLimit bytes,
// a script of more than HeadlessScriptSizeLimit bytes, and waits adding up to more than HeadlessClockLimit are
// bad lines, like a line it cannot read.
class ScriptParser {
public:
    // The next line, without its '\n'. False on a bad line, with its number and the reason in error; the parser
    // then takes no more lines.
    bool Line(const std::string& raw, HeadlessScriptError* error);
    // The commands read so far.
    std::vector<ScriptCommand> Take() { return std::move(commands_); }

private:
    bool Fail(const std::string& why, HeadlessScriptError* error);
    std::vector<ScriptCommand> commands_;
    int number_ = 0;
    size_t bytes_ = 0;    // of the lines so far, each with its end
    int64_t waits_ = 0;   // hundredths of the waits so far
    bool failed_ = false;
};

// Parses a whole script; on the first line it cannot read, returns false with the line and the reason.
bool KitParseScript(const std::string& text, std::vector<ScriptCommand>* out, HeadlessScriptError* error);
// Reads and parses the script file at path line by line, never holding more than one line past the bound.
// When the file cannot be read (missing, a folder, a read error) returns false with error->line 0 and the
// reason; on a bad line, as KitParseScript.
bool KitReadScriptFile(const char* path, std::vector<ScriptCommand>* out, HeadlessScriptError* error);
// Outside text as a message may show it: control bytes and bytes past ASCII as \xHH, cut after max bytes
// with "...".
std::string KitScriptEcho(const std::string& text, size_t max);

}  // namespace kavro
