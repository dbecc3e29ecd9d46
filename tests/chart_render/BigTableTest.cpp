// Issue 36: one value far out in the table (series 65,520, category 65,520) made the next drawing
// visit every one of the 4.29 x 10^9 slots. Each case of the table, on every chart type,
// on the recording canvas of a window and of a printed page: the store either holds it or refuses
// it with "Chart data overflow" (errorCode 4) without touching anything, and the drawing makes a
// number of canvas calls that follows the picture's pixels, not the table's size. The same after
// the type changes to every type in turn, and with the table reached over one command per series.
// The Windows destinations run the same cases from the seed scripts of
// tests/chart_destinations/big-tables; bench/chart_render/table.sh times them.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "BadData.h"
#include "ChartFixture.h"
#include "chart/model/Commands.h"
#include "chart/model/Registry.h"

namespace kv::chart {
namespace {

using test::kChartTypes;

struct Surface {
    const char* name;
    Rect rect;
    SurfaceKind kind;
    double unit;
};

const Surface kSurfaces[] = {
    {"window", kScreen, SurfaceKind::Window, 1.0},
    {"printer", {0, 0, 3300, 2400}, SurfaceKind::Printer, 4.17},
};

// What a drawing may call: a few calls for each pixel across and down the drawing (ticks, one
// block or bar per pixel column, legend rows), never one per value or per slot of the table.
std::size_t CallBudget(const Rect& r) {
    return 32 * static_cast<std::size_t>(r.Width() + r.Height());
}

struct Row {
    std::int64_t series;
    std::int64_t category;
};

const Row kRows[] = {{65520, 65520}, {65520, 1}, {1, 65520}, {40000, 60000}};

bool Fits(const Row& row) {
    return static_cast<std::uint64_t>(row.series) * static_cast<std::uint64_t>(row.category) <=
           kMaxTableSlots;
}

std::string Name(std::int32_t type, const Row& row) {
    return "type " + std::to_string(type) + " (" + std::to_string(row.series) + ", " +
           std::to_string(row.category) + ")";
}

// Draws the chart on each surface, plain and with a title, a legend, every label and every value
// (or, for the tables of many commands, only with them), and checks the number of calls.
template <class Canvas = RecordingCanvas>
void ExpectDrawnWithinBudget(Chart& chart, const std::string& what, bool plainToo = true) {
    for (const Surface& surface : kSurfaces) {
        for (bool everything : {false, true}) {
            if (!everything && !plainToo) continue;
            chart.current.titlePosition = everything ? kTitleTop : kTitleNone;
            chart.current.title.Assign("Title");
            chart.current.legendPosition = everything ? kLegendRight : kLegendNone;
            chart.showLabel = chart.showPercent = chart.showValue = everything ? 1 : 0;
            chart.unit = surface.unit;
            Canvas canvas(surface.rect, surface.kind);
            chart.Draw(canvas, '.');
            std::size_t calls = canvas.Ops().size();
            if constexpr (std::is_same_v<Canvas, CountingCanvas>) calls = canvas.calls;
            EXPECT_LE(calls, CallBudget(surface.rect))
                << what << " on the " << surface.name << (everything ? ", with a legend" : "");
            chart.errorCode = kErrorNone;
        }
    }
}

TEST(BigTable, OneValueFarOutIsHeldOrRefusedAndDrawsWithinThePixels) {
    for (const Row& row : kRows) {
        for (std::int32_t type : kChartTypes) {
            const std::string what = Name(type, row);
            std::unique_ptr<Chart> chart = MakeChart(type);
            chart->SetValue(row.series, row.category, 7.25);
            if (Fits(row)) {
                EXPECT_EQ(chart->errorCode, kErrorNone) << what;
                EXPECT_EQ(chart->data.SeriesCount(), row.series) << what;
                EXPECT_EQ(chart->data.CategoryCount(), row.category) << what;
                EXPECT_EQ(chart->GetValue(row.series, row.category), 7.25) << what;
            } else {
                // Refused before anything is stored: not even the series before it.
                EXPECT_EQ(chart->errorCode, kErrorDataOverflow) << what;
                EXPECT_EQ(chart->data.SeriesCount(), 0) << what;
                EXPECT_EQ(chart->data.CategoryCount(), 0) << what;
            }
            chart->errorCode = kErrorNone;
            ExpectDrawnWithinBudget(*chart, what);
        }
    }
}

TEST(BigTable, TheSameAfterTheTypeChangesToEveryTypeInTurn) {
    for (const Row& row : kRows) {
        ChartModule module{kChartComponent};
        Chart* chart = CreateChart(module, 0, "BIG", kTypeCurve);
        ASSERT_NE(chart, nullptr);
        chart->SetValue(row.series, row.category, 7.25);
        for (std::int32_t type : kChartTypes) {
            const std::string what = Name(type, row) + " after grType";
            chart = ChangeType(module, *chart, type);
            ASSERT_NE(chart, nullptr) << what;
            // Every series is filled to the category count, and the table still fits.
            EXPECT_LE(std::uint64_t{chart->data.SeriesCount()} * chart->data.CategoryCount(),
                      kMaxTableSlots)
                << what;
            if (Fits(row)) {
                EXPECT_EQ(chart->data.ValueCount(1), row.category) << what;
                EXPECT_EQ(chart->GetValue(row.series, row.category), 7.25) << what;
            }
            ExpectDrawnWithinBudget(*chart, what);
        }
    }
}

// The same tables reached over one command per series: each command that would make the table
// larger than kMaxTableSlots is refused (and changes nothing), the ones before it are kept.
TEST(BigTable, OneCommandPerSeriesStopsAtTheTableLimit) {
    struct Steps {
        const char* name;
        std::int64_t (*category)(std::int64_t series);  // 0: appended
        std::int64_t accepted;                          // series that got their value
    };
    const Steps kSteps[] = {
        {"first category", [](std::int64_t) -> std::int64_t { return 1; }, 65520},
        {"last category", [](std::int64_t) -> std::int64_t { return 65520; },
         static_cast<std::int64_t>(kMaxTableSlots / 65520)},
        {"diagonal", [](std::int64_t s) { return s; }, 2048},
        {"appended", [](std::int64_t) -> std::int64_t { return 0; }, 65520},
    };
    for (const Steps& steps : kSteps) {
        ChartModule module{kChartComponent};
        Chart* chart = CreateChart(module, 0, "BIG", kTypeCurve);
        ASSERT_NE(chart, nullptr);
        std::int64_t accepted = 0;
        for (std::int64_t s = 1; s <= 65520; ++s) {
            const std::int64_t k = steps.category(s);
            if (k == 0) {
                chart->AppendValue(s, static_cast<double>(s % 97) - 40.25);
            } else {
                chart->SetValue(s, k, static_cast<double>(s % 97) - 40.25);
            }
            if (chart->errorCode == kErrorNone) {
                ++accepted;
            } else {
                EXPECT_EQ(chart->errorCode, kErrorDataOverflow) << steps.name << ", series " << s;
                chart->errorCode = kErrorNone;
            }
        }
        EXPECT_EQ(accepted, steps.accepted) << steps.name;
        EXPECT_EQ(chart->data.SeriesCount(), steps.accepted) << steps.name;
        // And then the one value far out, refused.
        chart->SetValue(65520, 65520, 7.25);
        EXPECT_EQ(chart->errorCode, kErrorDataOverflow) << steps.name;
        chart->errorCode = kErrorNone;
        for (std::int32_t type : kChartTypes) {
            chart = ChangeType(module, *chart, type);
            ASSERT_NE(chart, nullptr) << steps.name;
            ExpectDrawnWithinBudget<CountingCanvas>(
                *chart, std::string(steps.name) + ", type " + std::to_string(type), false);
        }
    }
}

}  // namespace
}  // namespace kv::chart
