// The moments the file system's packed date and time can hold.
#include <gtest/gtest.h>

#include "fileservices/core/PackedTime.h"

namespace kv::fileservices::test {
namespace {

// Runs FitsPackedDateTime over a table of moments: both ends of the range, the nearest years
// outside it, leap days, and fields that are too small or too large.
TEST(PackedTime, OnlyRealMomentsFrom1980To2107Fit) {
    struct Case {
        WF_stDATETIME time;
        bool fits;
    };
    // 2000 is a leap year because 400 divides it, while 2100 is not. As 2100 lies inside the
    // range, only the leap rule can refuse its 29 February. Likewise hour 24 and second 60 are
    // refused, one past the last valid value.
    const Case cases[] = {
        {{1980, 1, 1, 0, 0, 0}, true},   {{2107, 12, 31, 23, 59, 59}, true},
        {{2024, 2, 29, 12, 0, 0}, true}, {{2000, 2, 29, 12, 0, 0}, true},
        {{1975, 1, 1, 0, 0, 0}, false},  {{1979, 12, 31, 23, 59, 59}, false},
        {{2108, 1, 1, 0, 0, 0}, false},  {{2150, 6, 1, 0, 0, 0}, false},
        {{1900, 6, 1, 0, 0, 0}, false},  {{2023, 2, 29, 0, 0, 0}, false},
        {{2100, 2, 29, 0, 0, 0}, false}, {{2024, 2, 30, 0, 0, 0}, false},
        {{2024, 4, 31, 0, 0, 0}, false}, {{2024, 13, 1, 0, 0, 0}, false},
        {{2024, 0, 1, 0, 0, 0}, false},  {{2024, 1, 0, 0, 0, 0}, false},
        {{2024, 1, 1, 24, 0, 0}, false}, {{2024, 1, 1, 0, 60, 0}, false},
        {{2024, 1, 1, 0, 0, 60}, false}, {{2024, 1, 1, -2, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitsPackedDateTime(c.time), c.fits)
            << c.time.year << "-" << c.time.month << "-" << c.time.day << " " << c.time.hour << ":"
            << c.time.minute << ":" << c.time.second;
    }
}

}  // namespace
}  // namespace kv::fileservices::test
