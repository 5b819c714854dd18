// The X input method's compose table (dead keys, the Compose key), cut to the sequences that can type a
// character of code page 437. libX11 reads the whole table of a UTF-8 locale (some 5,700 sequences) each time
// a program opens its input method: about 4 ms, a fifth of the time to the first picture. Text reaches the
// library in code page 437, so only the sequences whose result is one of its characters type anything; the
// table of those (some 260) reads in a twentieth of the time. Kept apart from SDL so that it can be tested
// without a display.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kavro {

struct KitComposeSystem {
    std::string localeName;  // the locale as the C library takes it from the environment ("C.UTF-8", "de_DE.utf8")
    std::string localeDir;   // libX11's locale files: its locale.alias, its compose.dir and the tables
    std::string home;        // for "%H" in a table's include lines
    // Reads a whole file; false when it cannot.
    std::function<bool(const std::string& path, std::string* text)> read;
};

// The table libX11 would read for the locale when the user has none of their own (no XCOMPOSEFILE, no
// ~/.XCompose: the caller's to tell), its includes followed and each sequence as last defined, cut to the
// sequences whose result is one character of code page 437; each kept as the line that defines it. False,
// with the reason in *why, when that table cannot be told for certain: a locale libX11 does not know or that is
// not UTF-8, a table or an include it cannot read, includes nested too deep. *sequences counts those read.
bool KitCutComposeTable(const KitComposeSystem& system, std::string* table, int* sequences, std::string* why);

// A file a table was cut from, as it was then.
struct KitComposeSource {
    std::string path;
    int64_t size = 0;
    int64_t modifiedNs = 0;  // its time of last change, in nanoseconds
};

// The cut table kept for later starts: lines naming its sources (comments to libX11), then the table.
std::string KitComposeKeptText(const std::vector<KitComposeSource>& sources, const std::string& table);
// The sources a kept table names; false when the text is no kept table (or one of another form).
bool KitComposeKeptSources(const std::string& text, std::vector<KitComposeSource>* sources);

}  // namespace kavro
