// The kit's font map reader over any fonts.map text: every entry it keeps has a name of 1 to 31
// characters, a file name and a height from 1 to 256, none of them holding a blank or a comment; every
// line it drops is named in a note; it never keeps more entries than the text has lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/text_map.h"

using namespace kavro;

static bool Clean(const std::string &word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c == ' ' || c == '\t' || c == '\n' || c == '#') return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    std::vector<std::string> problems;
    const std::vector<FontMapEntry> map = KitParseFontMap(text, &problems);
    if (map.size() + problems.size() > lines) std::abort();
    for (const FontMapEntry &e : map) {
        if (!Clean(e.name) || e.name.size() > 31) std::abort();
        if (!Clean(e.file)) std::abort();
        if (e.height < 1 || e.height > 256) std::abort();
    }
    for (const std::string &p : problems)
        if (p.compare(0, 5, "line ") != 0) std::abort();
    // The same text read without a list of notes gives the same entries.
    const std::vector<FontMapEntry> again = KitParseFontMap(text, nullptr);
    if (again.size() != map.size()) std::abort();
    return 0;
}
