// Code page 437, the character set of the library's texts.
#include "kit/text_map.h"
#include "platform/cp437.h"

uint32_t KitCp437ToUnicode(unsigned char c) { return kavro::Cp437ToUnicode(c); }

int KitUnicodeToCp437(uint32_t u) {
    if (u >= 0x20 && u < 0x7F) return static_cast<int>(u);
    if (u == 0) return 0;
    for (int i = 1; i < 256; ++i)
        if (i != 0x20 && kavro::Cp437ToUnicode(static_cast<unsigned char>(i)) == u) return i;
    return -1;
}

std::string KitUtf8ToCp437(const std::string& utf8, int* lost) {
    std::string out;
    int missing = 0;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t u = 0;
        int extra = 0;
        if (c < 0x80) { u = c; }
        else if ((c & 0xE0) == 0xC0) { u = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { u = c & 0x07; extra = 3; }
        else { ++missing; ++i; continue; }  // a stray continuation byte
        ++i;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++i) {
            if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) { ok = false; break; }
            u = (u << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        }
        const int b = ok ? KitUnicodeToCp437(u) : -1;
        if (b < 0) ++missing;
        else out.push_back(static_cast<char>(b));
    }
    if (lost) *lost = missing;
    return out;
}
