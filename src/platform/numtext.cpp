#include "platform/numtext.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace kavro {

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

namespace {

// The longest prefix of [first, last) that the general format reads: digits with at most one point and at
// least one digit, then an exponent when it has digits; none of strtod's spaces, signs, hexadecimal,
// infinity or NaN. The caller's own sign comes before first.
const char* GeneralNumberEnd(const char* first, const char* last) {
    const char* p = first;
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
    // Out of range leaves value alone, as the standard conversion does.
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result PlatformRealToChars(char* first, char* last, float value, int precision) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.*g", precision, double(value));
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, size_t(n));
    return {first + n, std::errc()};
}
std::from_chars_result PlatformCharsToReal(const char* first, const char* last, float& value) {
    return CharsToReal<float>(first, last, value, std::strtof);
}
std::from_chars_result PlatformCharsToReal(const char* first, const char* last, double& value) {
    return CharsToReal<double>(first, last, value, std::strtod);
}

#endif

}  // namespace kavro
