// Real numbers to text and back: the C library's conversions, which stand in where the standard library has
// none for floating point, give what the standard's give.
#include "platform/numtext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

using namespace kavro;

namespace {

// Runs both conversions on the same value and precision, and compares the error code and the exact
// text, including the sign of -0.0 and the switch to an exponent.
TEST(NumText, WritesAsTheStandardDoes) {
    const float values[] = {0.0f, -0.0f, 1.5f, -2.25f, 0.1f, 1e-7f, 123456789.0f, 999999.5f, FLT_MAX, FLT_MIN,
                            1e-40f, 3.14159265f, 100000.0f, 1000000.0f};
    for (float v : values)
        for (int precision : {1, 6, 9}) {
            char std_text[64] = {}, c_text[64] = {};
            const std::to_chars_result a = std::to_chars(std_text, std_text + 63, v, std::chars_format::general, precision);
            const std::to_chars_result b = PlatformRealToCharsC(c_text, c_text + 63, v, precision);
            EXPECT_EQ(a.ec, b.ec) << v;
            // The strings are cut at the returned pointers, so the end that each conversion
            // reports is tested along with its characters.
            EXPECT_EQ(std::string(std_text, a.ptr), std::string(c_text, b.ptr)) << v << " at " << precision;
        }
    char tiny[3];
    // At six digits the value is written "123456", six characters where the range has room for
    // three.
    EXPECT_EQ(PlatformRealToCharsC(tiny, tiny + 3, 123456.0f, 6).ec, std::errc::value_too_large);
}

// Reads one text with both conversions and compares error, end and value. Both results start at
// -7, so when the standard's conversion fails and leaves its value alone, the C one must have done
// the same. NaN is tested apart because it does not equal itself.
template <typename T>
void ReadsAsTheStandardDoes(const char* text) {
    const char* end = text + std::strlen(text);
    T a = T(-7), b = T(-7);
    const std::from_chars_result ra = std::from_chars(text, end, a, std::chars_format::general);
    const std::from_chars_result rb = PlatformCharsToRealC(text, end, b);
    EXPECT_EQ(ra.ec, rb.ec) << '"' << text << '"';
    EXPECT_EQ(ra.ptr - text, rb.ptr - text) << '"' << text << '"';
    if (std::isnan(a))
        EXPECT_TRUE(std::isnan(b)) << '"' << text << '"';
    else
        EXPECT_EQ(a, b) << '"' << text << '"';
}

TEST(NumText, ReadsAsTheStandardDoes) {
    // The rows mix full numbers, numbers with a rest, and texts that are none. "1e+" must stop
    // after the 1, as no digit follows the sign, and "0x10" after its first 0. "1e39" is too large
    // for float but fits double, so one row can end differently for the two types.
    const char* const texts[] = {"1.5", "0", "00012", "1e5", "1E+5", "2e-3", ".5", "5.", "1e", "1e+", "1ex", "e5",
                                 ".", "", "1.5x", "1.2.3", "3.5e38", "1e39", "1e-50", "1e-40", "1e400", "1e-400",
                                 "0x10", "inf", "-INF", "Infinity", "infin", "nan", "NaN(12)", "nan(", "-nan", " 1", "+1", "-1", "-",
                                 "-.5e2", "--1", "123456789012345678901234567890",
                                 "0.000000000000000000000000000000000000000000001"};
    for (const char* t : texts) {
        ReadsAsTheStandardDoes<float>(t);
        ReadsAsTheStandardDoes<double>(t);
    }
}

}  // namespace
