/*
 * Converts file times between UTC and local calendar fields through the system's own functions,
 * each result passing through a local FILETIME.
 */
#include "fileservices/win32/TimeConversion.h"

namespace kv::fileservices {

bool LocalDateTimeFromFileTime(const FILETIME& utc, WF_stDATETIME* out) {
    FILETIME local;
    SYSTEMTIME parts;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &parts)) {
        return false;
    }
    *out = {static_cast<std::int16_t>(parts.wYear),   static_cast<std::int16_t>(parts.wMonth),
            static_cast<std::int16_t>(parts.wDay),    static_cast<std::int16_t>(parts.wHour),
            static_cast<std::int16_t>(parts.wMinute), static_cast<std::int16_t>(parts.wSecond)};
    return true;
}

bool FileTimeFromDateTime(const WF_stDATETIME& local, FILETIME* utc) {
    // 2024-03-15 gives 44 * 512 + 3 * 32 + 15 = 22639. The year has seven bits, so only 1980 to
    // 2107 fit.
    const auto date = static_cast<WORD>((local.year - 1980) * 512 + local.month * 32 + local.day);
    // 13:45:31 gives 26624 + 1440 + 15 = 28079; the odd second is lost.
    const auto time = static_cast<WORD>(local.hour * 2048 + local.minute * 32 + local.second / 2);
    FILETIME localTime;
    return DosDateTimeToFileTime(date, time, &localTime) &&
           LocalFileTimeToFileTime(&localTime, utc);
}

bool IsBefore1970(const FILETIME& utc) {
    // 1970-01-01 in 100-nanosecond steps since 1601-01-01.
    constexpr ULONGLONG kUnixEpoch = 116444736000000000ULL;
    FILETIME local;
    // A time that cannot be converted counts as before 1970.
    if (!FileTimeToLocalFileTime(&utc, &local)) return true;
    const ULONGLONG ticks =
        (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    return ticks < kUnixEpoch;
}

}  // namespace kv::fileservices
