// Conversions between the system's UTC file times and the host's local WF_stDATETIME.
#pragma once

#include "fileservices/FileLayer.h"
#include "platform/win32/KvWindows.h"

namespace kv::fileservices {

// False when the system cannot convert the time (the system's last error says why).
bool LocalDateTimeFromFileTime(const FILETIME& utc, WF_stDATETIME* out);

// The time as the file system's 16-bit date and time, made local and turned back to UTC: what
// the host's set-time request stores, in 2-second steps.
bool FileTimeFromDateTime(const WF_stDATETIME& local, FILETIME* utc);

// True when the UTC time lies before 1970-01-01 in local time.
bool IsBefore1970(const FILETIME& utc);

}  // namespace kv::fileservices
