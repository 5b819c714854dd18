// Real numbers to text and back in the C reading, whatever the locale: the standard library's conversions
// where it has them for floating point, else the C library's with the same results for what they are given.
#pragma once
#include <charconv>

namespace kavro {

// As std::to_chars(first, last, value, std::chars_format::general, precision).
std::to_chars_result PlatformRealToChars(char* first, char* last, float value, int precision);
// As std::from_chars(first, last, value, std::chars_format::general).
std::from_chars_result PlatformCharsToReal(const char* first, const char* last, float& value);
std::from_chars_result PlatformCharsToReal(const char* first, const char* last, double& value);

// The same through the C library (snprintf, strtof and strtod in the C locale): what the three above are
// where the standard library lacks the conversions; here for the tests to hold them to the standard's.
std::to_chars_result PlatformRealToCharsC(char* first, char* last, float value, int precision);
std::from_chars_result PlatformCharsToRealC(const char* first, const char* last, float& value);
std::from_chars_result PlatformCharsToRealC(const char* first, const char* last, double& value);

}  // namespace kavro
