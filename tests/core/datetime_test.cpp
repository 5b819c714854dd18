/*
 * Checks how TDateTime turns its fields into text through format strings. A default-constructed
 * object takes the current time; most tests overwrite its fields with a fixed moment and then set
 * a format and compare the formatted result. The remaining tests cover length limits, copying and
 * agreement with the system clock.
 */
#include "core/datetime.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

using namespace kavro;

namespace {

// Friday 5 January 1996, 9:07:03.
TDateTime Example(int16_t day = 5, int16_t weekday = 5) {
    // Construction reads the clock, so each date and time field is overwritten. The weekday is
    // stored separately and not derived from the date: Example(11) is still a Friday.
    TDateTime t;
    t.hours = 9;
    t.minutes = 7;
    t.seconds = 3;
    t.year = 1996;
    t.month = 1;
    t.day = day;
    t.weekday = weekday;
    return t;
}

std::string Time(const TDateTime& t, const char* format) {
    // Setting a format changes the object, so the work is done on a copy and the caller's object
    // stays const.
    TDateTime copy = t;
    copy.SetTimeFormat(format);
    char out[DateTimeTextSize];
    copy.FormatTime(out);
    return out;
}

std::string Date(const TDateTime& t, const char* format) {
    TDateTime copy = t;
    copy.SetDateFormat(format);
    char out[DateTimeTextSize];
    copy.FormatDate(out);
    return out;
}

TEST(DateTime, DefaultFormats) {
    const TDateTime t = Example();
    EXPECT_STREQ(t.timeFormat, "HH:MM:SS");
    EXPECT_STREQ(t.dateFormat, "DT, MMT DD YY");
    char out[DateTimeTextSize];
    t.FormatTime(out);
    EXPECT_STREQ(out, "09:07:03");
    t.FormatDate(out);
    EXPECT_STREQ(out, "fri, january 05 1996");
}

// Codes ignore letter case, and the longest one wins: "HHH" is read as HH and then H, giving "09"
// and "9". A single letter prints without a leading zero, and other characters pass through.
TEST(DateTime, TimeCodes) {
    const TDateTime t = Example();
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"HH:MM:SS", "09:07:03"}, {"hh:mm", "09:07"}, {"H.M.S", "9.7.3"}, {"Hh", "09"},
        {"HHH", "099"},           {"at H!", "at 9!"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Time(t, c.format), c.expected) << c.format;
}

// Here too the longest code wins: "DDT" is the full weekday name, not DD followed by a T. Names
// come out in lower case.
TEST(DateTime, DateCodes) {
    const TDateTime t = Example();
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"DD/MM/Y", "05/01/96"},      {"DDT", "friday"},        {"dt", "fri"},
        {"D E", "5 th"},              {"MMT", "january"},       {"MT", "jan"},
        {"M", "1"},                   {"YY", "1996"},           {"y", "96"},
        {"dd mmt yy", "05 january 1996"}, {"x-DD-x", "x-05-x"},
    };
    for (const auto& c : cases) EXPECT_EQ(Date(t, c.format), c.expected) << c.format;
}

TEST(DateTime, OrdinalSuffixes) {
    const struct {
        int16_t day;
        const char* expected;
    } cases[] = {{1, "1 st"}, {2, "2 nd"}, {3, "3 rd"}, {4, "4 th"}, {11, "11 th"}, {21, "21 th"}, {22, "22 th"}};
    for (const auto& c : cases) EXPECT_EQ(Date(Example(c.day), "D E"), c.expected) << c.day;
}

TEST(DateTime, NameTables) {
    TDateTime t = Example();
    t.month = 2;
    EXPECT_EQ(Date(t, "MMT"), "feburary");
    t.month = 12;
    EXPECT_EQ(Date(t, "MMT MT"), "december dec");
    t.weekday = 3;
    EXPECT_EQ(Date(t, "DDT DT"), "wednesday wed");
    // Out-of-range fields give no name instead of reading outside the tables.
    t.month = 13;
    t.weekday = -1;
    // The brackets make an empty name visible in the result.
    EXPECT_EQ(Date(t, "[MMT][DT]"), "[][]");
}

TEST(DateTime, FormatsAndOutputsAreBounded) {
    TDateTime t = Example();
    // Of the 120 letters 49 are kept, which read as 24 times HH and one H. The 8-byte output then
    // holds the first 7 characters and the zero.
    const std::string longFormat(120, 'H');
    t.SetTimeFormat(longFormat.c_str());
    EXPECT_EQ(std::string(t.timeFormat).size(), 49u);
    char out[8];
    t.FormatTime(out, sizeof out);
    EXPECT_STREQ(out, "0909090");
    // A null format acts as an empty one and yields an empty text.
    t.SetDateFormat(nullptr);
    t.FormatDate(out, sizeof out);
    EXPECT_STREQ(out, "");
}

TEST(DateTime, CopyKeepsFieldsAndFormats) {
    TDateTime t = Example();
    t.SetDateFormat("Y");
    // The fixed day must survive, which shows that the copy does not read the clock again.
    const TDateTime copy(t);
    EXPECT_EQ(copy.day, 5);
    EXPECT_STREQ(copy.dateFormat, "Y");
}

TEST(DateTime, NowFollowsTheLocalClock) {
    const std::time_t before = std::time(nullptr);
    const TDateTime now;
    // tm_year counts from 1900, hence the offset below. The faster-moving fields are checked only
    // for their range, because the two clock readings are not simultaneous.
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.weekday, 0);
    EXPECT_LE(now.weekday, 6);
    EXPECT_LE(now.hours, 23);
}

}  // namespace
