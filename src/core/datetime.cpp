/*
 * Reads the wall clock once, when a TDateTime is constructed, breaks it down into local fields,
 * and later prints those fields by walking a format string. Codes in the format are replaced by
 * field values and other characters are copied as they stand. Both formatters read the fields at
 * the time of the call, so a changed field shows in the next text. Output that does not fit the
 * buffer is cut but still terminated.
 */
#include "core/datetime.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/os.h"

namespace kavro {

namespace {
const char* const kLongDays[7] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
const char* const kShortDays[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
const char* const kLongMonths[12] = {"january", "feburary", "march",     "april",   "may",      "june",
                                     "july",    "august",   "september", "october", "november", "december"};
const char* const kShortMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                      "jul", "aug", "sep", "oct", "nov", "dec"};

// Out-of-range fields (they are public) give an empty name rather than a read outside the tables.
const char* Name(const char* const* table, int count, int index) {
    return index >= 0 && index < count ? table[index] : "";
}

// Appends to out without ever passing size - 1 characters.
class Writer {
public:
    Writer(char* out, size_t size) : out_(out), size_(size), len_(0) {
        if (size_) out_[0] = '\0';
    }
    void Text(const char* s) {
        for (; *s; ++s) Char(*s);
    }
    void Char(char c) {
        // One byte stays reserved for the terminator: with size 4, the fourth character finds len_
        // at 3, 3 + 1 is not below 4, and it is dropped.
        if (len_ + 1 < size_) {
            out_[len_++] = c;
            out_[len_] = '\0';
        }
    }
    void Number(const char* format, int value) {
        char digits[16];
        std::snprintf(digits, sizeof digits, format, value);
        Text(digits);
    }

private:
    char* out_;
    size_t size_;
    size_t len_;
};

// True when the format at p starts with code, letters compared without case.
bool Starts(const char* p, const char* code) {
    // A format that ends inside a code differs at its terminator, so the loop stops there and
    // reads no further; code itself must be in capitals.
    for (; *code; ++code, ++p)
        if (std::toupper(static_cast<unsigned char>(*p)) != *code) return false;
    return true;
}

void CopyFormat(char* dest, const char* text) {
    std::snprintf(dest, DateTimeFormatSize, "%s", text ? text : "");
}
}  // namespace

TDateTime::TDateTime() {
    const std::time_t now = static_cast<std::time_t>(kavro::PlatformWallClockSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    hours = static_cast<int16_t>(local.tm_hour);
    minutes = static_cast<int16_t>(local.tm_min);
    seconds = static_cast<int16_t>(local.tm_sec);
    // tm_year counts from 1900 and tm_mon from 0, so 127 and 2 become 2027 and 3; tm_wday already
    // starts at 0 for Sunday, as the day tables do.
    year = static_cast<int16_t>(local.tm_year + 1900);
    month = static_cast<int16_t>(local.tm_mon + 1);
    day = static_cast<int16_t>(local.tm_mday);
    weekday = static_cast<int16_t>(local.tm_wday);
    CopyFormat(timeFormat, "HH:MM:SS");
    CopyFormat(dateFormat, "DT, MMT DD YY");
}

void TDateTime::SetTimeFormat(const char* text) { CopyFormat(timeFormat, text); }
void TDateTime::SetDateFormat(const char* text) { CopyFormat(dateFormat, text); }

void TDateTime::FormatTime(char* out, size_t size) const {
    if (!out || size == 0) return;
    Writer w(out, size);
    for (const char* p = timeFormat; *p;) {
        const struct {
            const char* code;
            int value;
        } codes[3] = {{"H", hours}, {"M", minutes}, {"S", seconds}};
        bool matched = false;
        for (const auto& c : codes) {
            if (Starts(p, c.code)) {
                // p[1] is at worst the terminator, since p[0] has matched. Three letters split as
                // two and one: "HHH" at 9 o'clock prints "099".
                const bool two = std::toupper(static_cast<unsigned char>(p[1])) == c.code[0];
                w.Number(two ? "%02d" : "%d", c.value);
                p += two ? 2 : 1;
                matched = true;
                break;
            }
        }
        if (!matched) w.Char(*p++);
    }
}

void TDateTime::FormatDate(char* out, size_t size) const {
    if (!out || size == 0) return;
    Writer w(out, size);
    for (const char* p = dateFormat; *p;) {
        // Longer codes come before their own beginnings: with "DD" tested first, "DDT" would print
        // the day number and a T. The default format gives "fri, march 05 2027" for weekday 5, day
        // 5, month 3.
        if (Starts(p, "DDT")) {
            w.Text(Name(kLongDays, 7, weekday));
            p += 3;
        } else if (Starts(p, "DT")) {
            w.Text(Name(kShortDays, 7, weekday));
            p += 2;
        } else if (Starts(p, "DD")) {
            w.Number("%02d", day);
            p += 2;
        } else if (Starts(p, "D")) {
            w.Number("%d", day);
            p += 1;
        } else if (Starts(p, "E")) {
            w.Text(day == 1 ? "st" : day == 2 ? "nd" : day == 3 ? "rd" : "th");
            p += 1;
        } else if (Starts(p, "MMT")) {
            // Months count from 1 and the table from 0; a month of 0 gives index -1, for which
            // Name returns an empty text.
            w.Text(Name(kLongMonths, 12, month - 1));
            p += 3;
        } else if (Starts(p, "MT")) {
            w.Text(Name(kShortMonths, 12, month - 1));
            p += 2;
        } else if (Starts(p, "MM")) {
            w.Number("%02d", month);
            p += 2;
        } else if (Starts(p, "M")) {
            w.Number("%d", month);
            p += 1;
        } else if (Starts(p, "YY")) {
            w.Number("%04d", year);
            p += 2;
        } else if (Starts(p, "Y")) {
            w.Number("%02d", year % 100);
            p += 1;
        } else {
            w.Char(*p++);
        }
    }
}

}  // namespace kavro
