/*
 * Pins down the exact text a chart's numbers turn into. The first tests call the formatting
 * functions directly, with tables of values and the text each must give. The last one goes the
 * whole way: it builds a chart in memory, draws it on a recording canvas and searches the recorded
 * texts, which shows that the separator handed to Draw reaches the formatting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ChartFixture.h"
#include "chart/render/Format.h"

namespace kv::chart {
namespace {

TEST(FormatValue, TrailingZerosAndSeparator) {
    struct Case {
        double value;
        char separator;
        const char* text;
    };
    // Zeros are trimmed only after the separator, so 100 and 1e15 keep theirs, and a separator
    // left bare goes too. 0.0000004 rounds away to 0, but its negative keeps the sign.
    const Case cases[] = {
        {12.5, '.', "12.5"},     {3, '.', "3"},
        {-0.25, '.', "-0.25"},   {0.0000004, '.', "0"},
        {-0.0000004, '.', "-0"}, {1234.5, ',', "1234,5"},
        {100, ',', "100"},       {0.1, ',', "0,1"},
        {-40, '.', "-40"},       {1e15, '.', "1000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatValue(c.value, c.separator), c.text) << c.value;
}

TEST(FormatValue, HugeAndNonFiniteValuesDoNotOverflow) {
    // DBL_MAX is about 1.8 x 10^308, so 309 digits stand before the separator, and nothing may
    // follow them.
    EXPECT_EQ(FormatValue(DBL_MAX, '.').size(), 309u);
    EXPECT_EQ(FormatValue(HUGE_VAL, '.'), "inf");
    // C libraries spell NaN in different ways, some with a sign, so only a non-empty text is
    // required.
    EXPECT_FALSE(FormatValue(std::nan(""), ',').empty());
}

TEST(FormatPercent, RoundsToDecimals) {
    struct Case {
        double value;
        int decimals;
        char separator;
        const char* text;
    };
    // Rounded, not cut: 66.6666 gives 67. 12.5 is an exact tie that must go up to 13, where
    // rounding ties to even would give 12. The decimals are an upper limit, as 25 with 2 of them
    // stays 25%.
    const Case cases[] = {
        {33.3333, 1, '.', "33.3%"}, {33.3333, 1, ',', "33,3%"}, {66.6666, 0, '.', "67%"},
        {0.05, 2, '.', "0.05%"},    {12.5, 0, '.', "13%"},      {25, 2, ',', "25%"},
        {1e-30, 400, '.', "0%"},  // absurd precision is capped, not overflowed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatPercent(c.value, c.decimals, c.separator), c.text) << c.value;
    }
}

TEST(FormatValueForRange, CutsDecimalsByDataRange) {
    struct Case {
        double value, largest, smallest;
        char separator;
        const char* text;
    };
    // A range of 300 has a log10 of 2.48, truncated to 2, which leaves 3 - 2 = 1 decimal; 50 has
    // 1.70, which leaves 2. Further digits are dropped: 1234.5678 ends in .56, where rounding
    // would give .57.
    const Case cases[] = {
        {1234.5678, 1000, 0, '.', "1234"},
        {1234.5678, 50, 0, '.', "1234.56"},
        {1234.5678, 300, 0, ',', "1234,5"},
        {1234.5678, 50, 0, ',', "1234,56"},
        {0.123456, 0.5, 0.45, '.', "0.1234"},  // range 0.05: 3 - trunc(log10) = 4 decimals
        {7, 7, 7, '.', "7"},                   // zero range counts as 1
        {2.999, 0, 0, '.', "2.99"},            // cut, not rounded
        {-3.5, 0, 1000, '.', "-3"},            // the range is taken by its size
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatValueForRange(c.value, c.largest, c.smallest, c.separator), c.text)
            << c.value << " range " << c.largest - c.smallest;
    }
}

TEST(PercentDecimals, SmallestShareDecides) {
    struct Case {
        const char* name;
        bool show;
        std::vector<double> values;
        int decimals;
    };
    // The values of each row add up to 100, so each is its own percentage: 0.5 needs one decimal
    // to show a digit other than 0, and 0.05 needs two.
    const Case cases[] = {
        {"0.5 % and 0.05 %", true, {0.5, 0.05, 99.45}, 2},
        {"0.5 %", true, {0.5, 99.5}, 1},
        {"all above 1 %", true, {40, 60}, 0},
        {"not shown", false, {0.05, 99.95}, 0},
        {"zero shares ignored", true, {0, 100}, 0},
    };
    for (const Case& c : cases) {
        double total = 0;
        for (double v : c.values) total += std::fabs(v);
        EXPECT_EQ(PercentDecimals(c.show, c.values, total), c.decimals) << c.name;
    }
    // With a total of 0 there are no shares to work out, and the answer must still be 0.
    EXPECT_EQ(PercentDecimals(true, {0, 0}, 0), 0);
}

// Every number of a drawing is written with the separator handed to Draw, whatever kind of
// number it is: graduation labels, bar values, compact labels, sector values and percentages.
TEST(DecimalSeparator, EveryNumberOfADrawingUsesTheOneGiven) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::vector<std::vector<double>> series;
        const char* expected;  // one text the drawing must show
    };
    const Case cases[] = {
        {"graduation", kTypeCurve, {{0.5, 1.5, 2.5}}, "0,5"},
        {"bar value", kTypeColumn, {{1.25, 3}}, "1,25"},
        {"3D bar value", kTypeColumn3D, {{1.25, 3}}, "1,25"},
        {"compact label", kTypeCurve, {{1e300, 1.5e300}}, "1,2e+300"},
        {"sector value", kTypePie, {{2.5, 7.5}}, "2,5"},
        {"sector percentage", kTypePie, {{0.5, 99.5}}, "0,5%"},
    };
    for (const Case& c : cases) {
        for (char separator : {',', '.'}) {
            auto chart = ChartWith(c.type, c.series);
            chart->showValue = 1;
            chart->showPercent = 1;
            RecordingCanvas canvas(kScreen);
            chart->Draw(canvas, separator);
            std::string expected = c.expected;
            std::replace(expected.begin(), expected.end(), ',', separator);
            const std::vector<std::string> texts = canvas.Texts();
            std::string shown;
            for (const std::string& t : texts) shown += " [" + t + "]";
            // The whole text must match, so the sector value 2,5 is not met by a text such as 12,5
            // or 2,5%.
            EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end())
                << c.name << " with '" << separator << "':" << shown;
        }
    }
}

}  // namespace
}  // namespace kv::chart
