#include "platform/numtext.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace kavro {

namespace {

// Whether [p, last) starts with word, in either case.
bool StartsWith(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// The longest prefix of [first, last) that the general format reads: a minus sign, then digits with at most
// one point and at least one digit, then an exponent when it has digits; or infinity or NaN (with its
// characters in parentheses). None of strtod's spaces, plus sign or hexadecimal.
const char* GeneralNumberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    if (StartsWith(p, last, "infinity")) return p + 8;
    if (StartsWith(p, last, "inf")) return p + 3;
    if (StartsWith(p, last, "nan")) {
        p += 3;
        const char* q = p;
        if (q < last && *q == '(') {
            for (++q; q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'); ++q) {
            }
            if (q < last && *q == ')') return q + 1;
        }
        return p;
    }
    bool digits = false;
    while (p < last && *p >= '0' && *p <= '9') ++p, digits = true;
    if (p < last && *p == '.') {
        ++p;
        while (p < last && *p >= '0' && *p <= '9') ++p, digits = true;
    }
    if (!digits) return first;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e < last && (*e == '+' || *e == '-')) ++e;
        if (e < last && *e >= '0' && *e <= '9') {
            while (e < last && *e >= '0' && *e <= '9') ++e;
            p = e;
        }
    }
    return p;
}

template <typename T>
std::from_chars_result CharsToReal(const char* first, const char* last, T& value, T (*read)(const char*, char**)) {
    const char* end = GeneralNumberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    const std::string copy(first, end);
    errno = 0;
    const T v = read(copy.c_str(), nullptr);
    // Too large or too small for any value but zero is out of range, which leaves value alone; a value below
    // the normal ones that is not zero is a value.
    const bool named = copy.find_first_of("iInN") != std::string::npos;  // infinity or NaN, asked for
    if (errno == ERANGE && !named && (v == 0 || std::isinf(v))) return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result PlatformRealToCharsC(char* first, char* last, float value, int precision) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.*g", precision, double(value));
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, size_t(n));
    return {first + n, std::errc()};
}
std::from_chars_result PlatformCharsToRealC(const char* first, const char* last, float& value) {
    return CharsToReal<float>(first, last, value, std::strtof);
}
std::from_chars_result PlatformCharsToRealC(const char* first, const char* last, double& value) {
    return CharsToReal<double>(first, last, value, std::strtod);
}

#if defined(__cpp_lib_to_chars)

std::to_chars_result PlatformRealToChars(char* first, char* last, float value, int precision) {
    return std::to_chars(first, last, value, std::chars_format::general, precision);
}
std::from_chars_result PlatformCharsToReal(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
std::from_chars_result PlatformCharsToReal(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

#else

std::to_chars_result PlatformRealToChars(char* first, char* last, float value, int precision) {
    return PlatformRealToCharsC(first, last, value, precision);
}
std::from_chars_result PlatformCharsToReal(const char* first, const char* last, float& value) {
    return PlatformCharsToRealC(first, last, value);
}
std::from_chars_result PlatformCharsToReal(const char* first, const char* last, double& value) {
    return PlatformCharsToRealC(first, last, value);
}

#endif

}  // namespace kavro
