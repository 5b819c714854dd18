// Code page 437, the character set of the library's texts: the Unicode character each byte stands for.
#pragma once
#include <cstdint>

namespace kavro {

// Bytes below 0x20 give the code page's pictures (0x01 a smiling face...), byte 0 a blank.
uint32_t Cp437ToUnicode(unsigned char c);

}  // namespace kavro
