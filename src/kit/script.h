// Headless input scripts: one command a line (move, down, up, click, key, type, shift, wait, shot).
#pragma once
#include <string>
#include <vector>

#include "kit/headless.h"

struct ScriptCommand {
    enum Kind { Move, Down, Up, Click, Key, Type, Shift, Wait, Shot } kind = Move;
    int a = 0, b = 0;  // move/click: x, y; down/up: button; key: kit key, b: shift or -1; shift/wait: the number
    std::string text;  // type: code page 437 bytes; shot: the file
    int line = 0;
};

// Parses a whole script; on the first line it cannot read, returns false with the line and the reason.
bool KitParseScript(const std::string& text, std::vector<ScriptCommand>* out, HeadlessScriptError* error);
