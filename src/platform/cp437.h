// Code page 437, the character set of the library's texts: the Unicode character each byte stands for, and
// the way back from UTF-8.
#pragma once
#include <cstdint>
#include <string>

namespace kavro {

// Bytes below 0x20 give the code page's pictures (0x01 a smiling face...), byte 0 a blank.
uint32_t Cp437ToUnicode(unsigned char c);
// The code page 437 byte for a Unicode character, or -1 when the code page has none.
int UnicodeToCp437(uint32_t u);
// Decodes UTF-8 into code page 437 bytes; characters the code page lacks, and bytes that are no UTF-8, are
// skipped and counted in *lost.
std::string Utf8ToCp437(const std::string& utf8, int* lost);
// The same, with instead in the place of each character the code page lacks and each byte that is no UTF-8.
std::string Utf8ToCp437Replacing(const std::string& utf8, char instead);
// Code page 437 bytes as UTF-8, each byte the character Cp437ToUnicode gives.
std::string Cp437ToUtf8Text(const std::string& bytes);

}  // namespace kavro
