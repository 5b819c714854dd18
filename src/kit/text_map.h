// The font map (fonts.map) and code page 437, shared by the kit's text and its display devices.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kavro {

struct FontMapEntry {
    std::string name;  // "HELV15"
    std::string file;  // font file, looked up in $KAVROPATH/fonts, then the system font folders
    int height = 0;    // pixel height of a line of text
};

// One entry a line: name, file, height; "#" starts a comment. Lines it cannot read are skipped, each with a note
// in problems.
std::vector<FontMapEntry> KitParseFontMap(const std::string& text, std::vector<std::string>* problems);

// The Unicode character that byte c of code page 437 shows (0 is shown as a space).
uint32_t KitCp437ToUnicode(unsigned char c);
// The code page 437 byte for a Unicode character, or -1 when the code page has none.
int KitUnicodeToCp437(uint32_t u);
// Decodes UTF-8 into code page 437 bytes; characters the code page lacks are skipped, and counted in *lost.
std::string KitUtf8ToCp437(const std::string& utf8, int* lost);

}  // namespace kavro
