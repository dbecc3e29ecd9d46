/*
 * Exercises ChartData through its public calls: values by series and category, the maximum and
 * minimum over them, labels, colours, and the limits on numbers and table size. Series, values and
 * categories are counted from 1. Each test builds its own store, changes it and reads it back, so
 * no state passes between tests. The table-driven test replays lists of operations and reads the
 * extremes only after the last one, which lets several changes pile up before the store has to
 * answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart/model/ChartData.h"

namespace kv::chart {
namespace {

// Reads one series back through GetValue, from 1 up to ValueCount. A series that no longer exists
// gives an empty vector, which the case that deletes the last series relies on.
std::vector<double> Values(const ChartData& data, int series) {
    std::vector<double> values;
    for (int k = 1; k <= data.ValueCount(series); ++k) values.push_back(data.GetValue(series, k));
    return values;
}

// The empty maximum is the lowest finite double and the empty minimum the highest, so the first
// ordinary value replaces both: after a single 4.5, the maximum and the minimum are both 4.5.
TEST(ChartData, StartsEmptyWithTheExtremeDoubles) {
    ChartData data;
    EXPECT_EQ(data.SeriesCount(), 0);
    EXPECT_EQ(data.CategoryCount(), 0);
    EXPECT_EQ(data.DataMax(), -1.7976931348623157e308);
    EXPECT_EQ(data.DataMin(), 1.7976931348623157e308);
}

// Each case runs a few operations on an empty store and checks counts, extremes and one series.
TEST(ChartData, GrowingFillingAndExtremes) {
    // Fields an operation has no use for are filled with 0: 'a' ignores k, and 'd' ignores k and
    // v.
    struct Op {
        char kind;  // 'a' AppendValue(s, v), 's' SetValue(s, k, v), 'd' DeleteSeries(s)
        int s;
        int k;
        double v;
    };
    // The series number is applied after all operations, so it follows the renumbering: when
    // series 1 of two is deleted, series 1 in the expectations is the former series 2.
    struct Case {
        const char* name;
        std::vector<Op> ops;
        int seriesCount;
        int categoryCount;
        double max;
        double min;
        int series;
        std::vector<double> values;
    };
    // Zeros used as filling count as data. SetValue(2, 4, 7.5) on an empty store makes series 2
    // hold 0 0 0 7.5, so the minimum is 0. In the case with two replacements, 9 2 7 becomes 3 2 7
    // and then 3 2 1; the maximum must come out as 3, neither the old 9 nor the 7 that was largest
    // in between.
    const Case cases[] = {
        {"append to series 3 creates 1 and 2 empty", {{'a', 3, 0, 4.5}}, 3, 1, 4.5, 4.5, 3, {4.5}},
        {"set beyond the end fills with zeros",
         {{'s', 2, 4, 7.5}},
         2,
         4,
         7.5,
         0.0,
         2,
         {0.0, 0.0, 0.0, 7.5}},
        {"replacing the only value rescans", {{'a', 1, 0, 5}, {'s', 1, 1, 8}}, 1, 1, 8, 8, 1, {8}},
        {"replacing the maximum lowers it",
         {{'a', 1, 0, 9}, {'a', 1, 0, 2}, {'s', 1, 1, 3}},
         1,
         2,
         3,
         2,
         1,
         {3, 2}},
        {"replacing the minimum raises it",
         {{'a', 1, 0, -4}, {'a', 2, 0, 6}, {'s', 1, 1, 1}},
         2,
         1,
         6,
         1,
         1,
         {1}},
        // The extremes are found again when read: changes in between must all count.
        {"replacing the maximum twice before a read",
         {{'a', 1, 0, 9}, {'a', 1, 0, 2}, {'a', 1, 0, 7}, {'s', 1, 1, 3}, {'s', 1, 3, 1}},
         1,
         3,
         3,
         1,
         1,
         {3, 2, 1}},
        {"appending after both extremes were replaced",
         {{'a', 1, 0, 9}, {'s', 1, 1, 1}, {'a', 1, 0, 4}, {'a', 2, 0, -6}, {'s', 2, 1, 0}},
         2,
         2,
         4,
         0,
         1,
         {1, 4}},
        {"deleting the longest series shrinks the categories",
         {{'s', 1, 3, 1}, {'a', 2, 0, 5}, {'d', 1, 0, 0}},
         1,
         1,
         5,
         5,
         1,
         {5}},
        {"deleting a shorter series keeps the categories",
         {{'a', 1, 0, -1}, {'s', 2, 3, 1}, {'d', 1, 0, 0}},
         1,
         3,
         1,
         0,
         1,
         {0, 0, 1}},
        {"deleting the last series leaves the extreme doubles",
         {{'a', 1, 0, 3}, {'d', 1, 0, 0}},
         0,
         0,
         -1.7976931348623157e308,
         1.7976931348623157e308,
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartData data;
        for (const Op& op : c.ops) {
            // A kind other than 'a' or 's' is run as a deletion. Every operation in the table is
            // one the store must accept, so each has to return true.
            bool done = op.kind == 'a'   ? data.AppendValue(op.s, op.v)
                        : op.kind == 's' ? data.SetValue(op.s, op.k, op.v)
                                         : data.DeleteSeries(op.s);
            EXPECT_TRUE(done);
        }
        EXPECT_EQ(data.SeriesCount(), c.seriesCount);
        EXPECT_EQ(data.CategoryCount(), c.categoryCount);
        EXPECT_EQ(data.DataMax(), c.max);
        EXPECT_EQ(data.DataMin(), c.min);
        EXPECT_EQ(Values(data, c.series), c.values);
    }
}

TEST(ChartData, GetValueOutsideTheDataIsZero) {
    ChartData data;
    data.AppendValue(1, 2.0);
    // The pairs cover a missing series, a position past the end, zero for either number, and
    // negatives. Since the answer is 0.0, a caller can't tell a missing value from a stored zero
    // by GetValue alone; ValueCount tells them apart.
    for (auto sk : std::vector<std::pair<int, int>>{{2, 1}, {1, 2}, {0, 1}, {1, 0}, {-3, -3}}) {
        EXPECT_EQ(data.GetValue(sk.first, sk.second), 0.0);
    }
}

// Value, label and colour are all derived from the series number, so a table that failed to shift
// would show up. After series 1 goes, B and C answer as 1 and 2, number 3 has an empty label, and
// the minimum rises from 1 to 2.
TEST(ChartData, DeleteSeriesRenumbersLabelsAndColours) {
    ChartData data;
    const char* labels[] = {"A", "B", "C"};
    for (int s = 1; s <= 3; ++s) {
        data.AppendValue(s, s);
        data.SetSeriesLabel(s, labels[s - 1]);
        data.SetSeriesColor(s, Rgb(s, s, s));
    }
    ASSERT_TRUE(data.DeleteSeries(1));
    EXPECT_EQ(data.SeriesCount(), 2);
    EXPECT_STREQ(data.SeriesLabel(1), "B");
    EXPECT_STREQ(data.SeriesLabel(2), "C");
    EXPECT_STREQ(data.SeriesLabel(3), "");
    EXPECT_EQ(data.SeriesColor(1), Rgb(2, 2, 2));
    EXPECT_EQ(data.SeriesColor(2), Rgb(3, 3, 3));
    EXPECT_EQ(data.DataMin(), 2.0);
}

TEST(ChartData, DefaultColoursComeFromTheThirteenColourPalette) {
    ChartData data;
    EXPECT_EQ(data.SeriesColor(5), Rgb(255, 0, 255));  // magenta
    // Reading a colour changes the store: asking for number 5 on an empty store also stores the
    // defaults for 1 to 4, so the count is now 5.
    ASSERT_EQ(data.SeriesColorCount(), 5);
    const Color stored[] = {Rgb(0, 255, 0), Rgb(128, 0, 128), Rgb(128, 128, 0), Rgb(0, 255, 255),
                            Rgb(255, 0, 255)};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(data.SeriesColor(i), stored[i - 1]);
    EXPECT_EQ(data.SeriesColor(9), Rgb(0, 0, 255));
    EXPECT_EQ(data.SeriesColor(10), Rgb(255, 0, 0));
    EXPECT_EQ(data.SeriesColor(13), Rgb(128, 0, 0));
    ASSERT_TRUE(data.SetSeriesColor(2, Rgb(1, 2, 3)));
    EXPECT_EQ(data.SeriesColor(2), Rgb(1, 2, 3));
}

// Setting label 3 first creates 1 and 2 as empty texts. A number past the end also answers with an
// empty text and not a null pointer, which EXPECT_STREQ would tell apart.
TEST(ChartData, CategoryLabelsExtendWithEmptyLabels) {
    ChartData data;
    ASSERT_TRUE(data.SetCategoryLabel(3, "Mars"));
    EXPECT_EQ(data.CategoryLabelCount(), 3);
    EXPECT_STREQ(data.CategoryLabel(1), "");
    EXPECT_STREQ(data.CategoryLabel(3), "Mars");
    ASSERT_TRUE(data.SetCategoryLabel(1, "Janvier"));
    EXPECT_STREQ(data.CategoryLabel(1), "Janvier");
    EXPECT_STREQ(data.CategoryLabel(9), "");
}

// Numbers a table can never hold are refused before any table is touched.
TEST(ChartData, BadNumbersAreRefusedWithoutTouchingStorage) {
    // 65521 is one past the last accepted number. The low 16 bits of -65536 and the low 32 bits of
    // 1LL << 40 are all zero, so cutting them to a narrower type before the range check would hide
    // how far out they are.
    const std::int64_t bad[] = {0, -1, -65536, 65521, 1LL << 40};
    for (std::int64_t n : bad) {
        SCOPED_TRACE(n);
        ChartData data;
        EXPECT_FALSE(data.AppendValue(n, 1.0));
        EXPECT_FALSE(data.SetValue(n, 1, 1.0));
        EXPECT_FALSE(data.SetValue(1, n, 1.0));
        EXPECT_FALSE(data.SetSeriesLabel(n, "x"));
        EXPECT_FALSE(data.SetCategoryLabel(n, "x"));
        EXPECT_FALSE(data.SetSeriesColor(n, 1));
        EXPECT_FALSE(data.DeleteSeries(n));
        // SetValue(1, n) has a good series number and a bad position; a count of 0 shows that
        // series 1 was not created before the position was refused.
        EXPECT_EQ(data.SeriesCount(), 0);
        EXPECT_EQ(data.SeriesColorCount(), 0);
        EXPECT_STREQ(data.SeriesLabel(n), "");
        EXPECT_EQ(data.SeriesColor(n), DefaultSeriesColor(n));
    }
}

// SetValue fills positions 1 to 65519 with zeros and stores 1.0 in the last one. The append would
// need position 65521, so it is refused and the category count stays put.
TEST(ChartData, TheLastNumberATableCanHoldIsAccepted) {
    ChartData data;
    ASSERT_TRUE(data.SetValue(1, 65520, 1.0));
    EXPECT_EQ(data.CategoryCount(), 65520);
    EXPECT_FALSE(data.AppendValue(1, 2.0));  // the series table is full
    EXPECT_EQ(data.CategoryCount(), 65520);
}

// Issue 36: the table (series x categories) is refused past kMaxTableSlots, before anything is
// stored, whichever operation would make it larger; what fits is kept.
TEST(ChartData, ATableLargerThanTheLimitIsRefusedWithoutTouchingStorage) {
    ChartData data;
    EXPECT_FALSE(data.SetValue(65520, 65520, 1.0));
    EXPECT_FALSE(data.SetValue(40000, 60000, 1.0));
    EXPECT_EQ(data.SeriesCount(), 0);
    EXPECT_EQ(data.CategoryCount(), 0);
    EXPECT_EQ(data.DataMax(), kNoDataMax);

    ASSERT_TRUE(data.SetValue(65520, 1, 2.0));  // 65,520 x 1
    EXPECT_EQ(data.SeriesCount(), 65520);
    // The whole division gives 64, the number of categories that fit beside 65,520 series. One
    // more would need 65 x 65,520 = 4,258,800 slots.
    const std::int64_t most = static_cast<std::int64_t>(kMaxTableSlots / 65520);
    ASSERT_TRUE(data.SetValue(1, most, 3.0));  // 65,520 x 64: the limit itself
    EXPECT_FALSE(data.SetValue(1, most + 1, 4.0));
    // An append is measured like a SetValue: series 1 already holds 64 values, so this one would
    // open category 65 for the whole table. The maximum stays 3.0 below because the refused 4.0
    // never reaches the extremes.
    EXPECT_FALSE(data.AppendValue(1, 4.0));
    EXPECT_EQ(data.ValueCount(1), most);
    EXPECT_EQ(data.CategoryCount(), most);
    EXPECT_EQ(data.DataMax(), 3.0);

    // The same limit from the other side. A new series with one value still counts as a full row
    // of 65,520 slots, so 64 series fit and a 65th does not.
    ChartData tall;
    ASSERT_TRUE(tall.SetValue(1, 65520, 1.0));
    EXPECT_FALSE(tall.AppendValue(most + 1, 2.0));
    EXPECT_FALSE(tall.DeleteSeries(most + 2));  // would first make the series before it
    EXPECT_EQ(tall.SeriesCount(), 1);
    ASSERT_TRUE(tall.AppendValue(most, 2.0));
    EXPECT_EQ(tall.SeriesCount(), most);
    EXPECT_TRUE(tall.FitsTable(most, 65520));
    // 65 x 1 would be small by itself; the answer is false because the 65,520 categories already
    // held are counted too.
    EXPECT_FALSE(tall.FitsTable(most + 1, 1));
}

// NaN takes no part in the extremes, while the infinities do: with NaN, 2 and -inf stored, the
// maximum is 2 and the minimum -inf. Replacing the NaN by +inf then raises the maximum to +inf.
TEST(ChartData, NanAndInfinityAreStoredAndLeaveTheExtremesUsable) {
    ChartData data;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ASSERT_TRUE(data.AppendValue(1, nan));
    ASSERT_TRUE(data.AppendValue(1, 2.0));
    ASSERT_TRUE(data.AppendValue(1, -inf));
    EXPECT_TRUE(std::isnan(data.GetValue(1, 1)));
    EXPECT_EQ(data.DataMax(), 2.0);
    EXPECT_EQ(data.DataMin(), -inf);
    ASSERT_TRUE(data.SetValue(1, 1, inf));
    EXPECT_EQ(data.DataMax(), inf);
    ASSERT_TRUE(data.DeleteSeries(1));
    EXPECT_EQ(data.SeriesCount(), 0);
}

// A label of 100,000 characters is accepted, not refused, and comes back cut to kMaxTextLength.
TEST(ChartData, LongLabelsAreCopied) {
    ChartData data;
    std::string label(100000, 'L');
    ASSERT_TRUE(data.SetSeriesLabel(1, label.c_str()));
    EXPECT_EQ(std::string(data.SeriesLabel(1)).size(), kMaxTextLength);
}

}  // namespace
}  // namespace kv::chart
