// The file system's packed 16-bit date and time: years 1980 to 2107, seconds in 2-second steps.
#pragma once

#include "fileservices/FileLayer.h"

namespace kv::fileservices {

inline bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

inline int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// True when every field names a real moment that the packed form can hold. Anything else would
// wrap into another date (1975 packs as 2103) or be stored as a different day.
inline bool FitsPackedDateTime(const WF_stDATETIME& time) {
    if (time.year < 1980 || time.year > 2107 || time.month < 1 || time.month > 12) return false;
    if (time.day < 1 || time.day > DaysInMonth(time.year, time.month)) return false;
    return time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 &&
           time.second >= 0 && time.second <= 59;
}

}  // namespace kv::fileservices
