// Code page 437, the character set of the library's texts (the table and the decoding are the platform's).
#include "kit/text_map.h"
#include "platform/cp437.h"

namespace kavro {

uint32_t KitCp437ToUnicode(unsigned char c) { return kavro::Cp437ToUnicode(c); }

int KitUnicodeToCp437(uint32_t u) { return kavro::UnicodeToCp437(u); }

std::string KitUtf8ToCp437(const std::string& utf8, int* lost) { return kavro::Utf8ToCp437(utf8, lost); }

}  // namespace kavro
