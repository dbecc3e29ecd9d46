// Bad data on every destination, as GDI draws it: every chart type with empty, zero, NaN,
// infinite, huge and tiny values, one value, 15 series and 65,000 categories, drawn in a window,
// in a host control, exported as BMP, written as a metafile and replayed by GDI, and (the
// furthest cases) printed on the PDF printer when there is one. Each drawing finishes, and the
// replayed metafile (which nothing clips while it is recorded) draws nothing outside its picture.
#include <gtest/gtest.h>

#include "BadData.h"
#include "Checks.h"
#include "OutputFixture.h"
#include "chart/output/win32/Export.h"
#include "host/HostControl.h"
#include "host/win32/Picture.h"

namespace kv::chart::test {
namespace {

constexpr int kReplayMargin = 20;
constexpr int kControlWidth = 400;
constexpr int kControlHeight = 300;

// Every page costs the PDF printer seconds: the cases furthest from sane data are printed.
bool Printed(const DataCase& data) {
    const std::string name = data.name;
    return name == "huge" || data.Long();
}

class BadInputOnDestinations : public OutputTest {
protected:
    Chart& ChartWith(std::int32_t type, const DataCase& data) {
        Chart* chart =
            CreateChart(module, reinterpret_cast<Handle>(GetModuleHandleA(nullptr)), "BAD", type);
        EXPECT_NE(chart, nullptr);
        for (std::size_t s = 0; s < data.series.size(); ++s) {
            for (std::size_t k = 0; k < data.series[s].size(); ++k)
                chart->SetValue(static_cast<std::int64_t>(s + 1), static_cast<std::int64_t>(k + 1),
                                data.series[s][k]);
        }
        chart->SetTitle("Title");
        chart->SetLegendPosition(kLegendRight);
        chart->showLabel = chart->showPercent = chart->showValue = data.Long() ? 0 : 1;
        return *chart;
    }

    // Each destination in turn; what each gives is checked where it can be.
    void DrawEverywhere(Chart& chart, const DataCase& data, const std::string& what) {
        ASSERT_NE(ShowInWindow(chart, "Bad input"), nullptr) << what;

        chart.SetDestination(control_.DeviceContextWord(), kTargetControl, control_.WindowWord(),
                             nullptr);
        chart.Refresh();
        PumpMessages(5);
        EXPECT_FALSE(kvhost::CaptureClient(reinterpret_cast<HWND>(control_.WindowWord())).Empty())
            << what;

        const std::string bmp = OutputFile("bad-input.bmp");
        DeleteFileA(bmp.c_str());
        ExportBitmap(chart, bmp.c_str());
        EXPECT_FALSE(kvhost::ReadBmp(bmp).Empty()) << what << ": no readable BMP";

        ExpectMetafileWithinItsPicture(chart, what);
        if (printer_ != nullptr && Printed(data)) PrintChart(chart, 0, 0, 0, 0, printer_);
    }

    void ExpectMetafileWithinItsPicture(Chart& chart, const std::string& what) {
        const std::string wmf = OutputFile("bad-input.wmf");
        DeleteFileA(wmf.c_str());
        chart.SetDestination(0, kTargetFile, 0, wmf.c_str());
        chart.Refresh();
        kvhost::Bounds b;
        const Picture replayed = kvhost::ReplayMetafile(wmf, kReplayMargin, b);
        ASSERT_FALSE(replayed.Empty()) << what << ": no placeable metafile";
        std::vector<std::string> problems;
        // The picture's (0, 0) lands on (margin, margin).
        CheckNothingOutside(replayed,
                            Rect{kReplayMargin + b.left, kReplayMargin + b.top,
                                 kReplayMargin + b.right, kReplayMargin + b.bottom},
                            problems);
        EXPECT_TRUE(problems.empty()) << what << ": " << problems.front();
    }

    void SetUp() override {
        ASSERT_TRUE(control_.Show(kControlWidth, kControlHeight));
        printer_ = DefaultPrinterDC();
    }
    // The pages printed are the PDF printer's until its queue is empty: the next tests count
    // the PDFs it writes.
    void TearDown() override {
        if (printer_ == nullptr) return;
        DeleteDC(printer_);
        RunUnix("for i in $(seq 240); do [ -z \"$(lpstat -o)\" ] && break; sleep 0.5; done");
    }

    kvhost::HostControl control_;
    HDC printer_ = nullptr;
};

TEST_F(BadInputOnDestinations, EveryTypeAndCaseFinishesAndStaysInThePicture) {
    for (std::int32_t type : kChartTypes) {
        for (const DataCase& data : BadDataWithManySeriesAndCategories()) {
            const std::string what = "type " + std::to_string(type) + ", " + data.name;
            Chart& chart = ChartWith(type, data);
            DrawEverywhere(chart, data, what);
            DestroyChart(module, chart);
            PumpMessages(5);
        }
    }
    EXPECT_EQ(module.charts.Count(), 0);
}

}  // namespace
}  // namespace kv::chart::test
