/// \file
/// Broken-down local date and time with letter-coded formats for the time and the date.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kavro {

/// Room any formatted time or date text needs, whatever the format (at most 49 characters) and the fields.
///@{
constexpr size_t DateTimeTextSize = 300;
constexpr size_t DateTimeFormatSize = 50;  ///< bytes of a format, the terminator included
///@}

/// A local date and time of day, broken down into its fields, with the formats that print it.
class TDateTime {
public:
    int16_t hours;    ///< 0 to 23
    int16_t minutes;  ///< 0 to 59
    int16_t seconds;  ///< 0 to 59 (60 for a leap second)
    int16_t year;     ///< the year in full (2027)
    int16_t month;    ///< 1 to 12
    int16_t day;      ///< 1 to 31
    int16_t weekday;  ///< 0 Sunday to 6 Saturday
    char timeFormat[DateTimeFormatSize];  ///< the letter-coded format of the time
    char dateFormat[DateTimeFormatSize];  ///< the letter-coded format of the date

    /// The current local time (the wall clock of the run), default formats "HH:MM:SS" and "DT, MMT DD YY".
    ///@{
    TDateTime();
    TDateTime(const TDateTime& other) = default;
    TDateTime& operator=(const TDateTime& other) = default;
    ///@}

    /// Copies at most 49 characters of text; null gives an empty format.
    ///@{
    void SetTimeFormat(const char* text);
    void SetDateFormat(const char* text);
    ///@}
    /// Codes HH H MM M SS S, in either case.
    void FormatTime(char* out, size_t size = DateTimeTextSize) const;
    /// Codes DDT DT DD D E MMT MT MM M YY Y, in either case, longest first.
    void FormatDate(char* out, size_t size = DateTimeTextSize) const;
};

}  // namespace kavro
