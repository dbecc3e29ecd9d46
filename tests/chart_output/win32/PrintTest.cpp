// Printing on the CUPS PDF printer that the test runner sets up: one page per print, the chart in
// the part of the page asked for, the chart's fonts and screen drawing unchanged afterwards.
#include <cstdio>
#include <optional>

#include "OutputFixture.h"
#include "PdfFolder.h"
#include "chart/model/Output.h"
#include "chart/output/win32/Export.h"

namespace kv::chart::test {
namespace {

class Print : public OutputTest {
protected:
    void SetUp() override {
        std::optional<PdfFolder> folder = PdfPrinterFolder();
        if (!folder)
            GTEST_SKIP() << "no PDF printer here (the Wine test runner sets one up when root)";
        pdfs_ = *folder;
    }

    int PdfCount() { return pdfs_->Count(); }
    std::string WaitForPdf(int count) { return pdfs_->WaitFor(count); }

    // Bounding box of the printed marks in millimetres: "WxH+X+Y".
    std::string MarksInMillimetres(const std::string& pdf, const std::string& name) {
        const std::string png = UnixPath(OutputFile(name));
        return RunUnix("pdftoppm -r 25.4 -f 1 -l 1 -png '" + pdf + "' > '" + png +
                       "' && convert-im6.q16 '" + png + "' -fuzz 5% -format '%@' info:");
    }

    std::optional<PdfFolder> pdfs_;
};

struct Box {
    int width = 0, height = 0, x = 0, y = 0;
};

Box ParseBox(const std::string& text) {
    Box box;
    std::sscanf(text.c_str(), "%dx%d+%d+%d", &box.width, &box.height, &box.x, &box.y);
    return box;
}

TEST_F(Print, WholePageAndMillimetreRectangleEachPrintOnePageInTheirPlace) {
    Chart& chart = MakeChart("A");
    HWND window = ShowInWindow(chart, "Print");
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    const int screenMarks = NonWhitePixels(dc, client);
    ReleaseDC(window, dc);
    const FontDescription title = chart.titleFont, legend = chart.legendFont;
    const Rect rect = chart.current.windowRect;

    int count = PdfCount();
    PrintChart(chart, 0, 0, 0, 0);
    const std::string whole = WaitForPdf(++count);
    ASSERT_FALSE(whole.empty()) << "no PDF came out";
    EXPECT_EQ(RunUnix("pdfinfo '" + whole + "' | sed -n 's/^Pages: *//p'"), "1");
    const Box wholeBox = ParseBox(MarksInMillimetres(whole, "print-whole.png"));
    EXPECT_LT(wholeBox.x, 15);
    EXPECT_GT(wholeBox.width, 150) << "the chart spans the page's width";

    // The first print warmed the system's caches; the second must give back all it takes.
    const int gdiBefore = GdiObjectCount();
    PrintChart(chart, 20, 20, 120, 80);
    EXPECT_EQ(GdiObjectCount(), gdiBefore) << "the printer's context and the fonts are released";
    const std::string part = WaitForPdf(++count);
    ASSERT_FALSE(part.empty());
    const Box partBox = ParseBox(MarksInMillimetres(part, "print-rect.png"));
    // 20 mm from the printable area's corner (itself a few millimetres inside the sheet); the
    // 638 x 478 chart fits 100 x 60 mm by its height, so it is about 80 mm wide.
    EXPECT_GE(partBox.x, 17);
    EXPECT_LE(partBox.x, 32);
    EXPECT_GE(partBox.y, 17);
    EXPECT_LE(partBox.y, 32);
    EXPECT_LE(partBox.x + partBox.width, 130);
    EXPECT_LE(partBox.y + partBox.height, 92);
    EXPECT_GT(partBox.width, 50);

    EXPECT_EQ(chart.titleFont, title);
    EXPECT_EQ(chart.legendFont, legend);
    EXPECT_EQ(chart.unit, 1.0);
    EXPECT_EQ(chart.current.windowRect, rect);
    EXPECT_EQ(chart.current.targetKind, kTargetWindow);
    EXPECT_EQ(reinterpret_cast<HWND>(chart.current.target), window);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    dc = GetDC(window);
    EXPECT_EQ(NonWhitePixels(dc, client), screenMarks) << "the screen drawing is unchanged";
    ReleaseDC(window, dc);
}

TEST_F(Print, PrintSetupDialogPrintsOnThePrinterChosen) {
    Chart& chart = MakeChart("A");
    HWND window = ShowInWindow(chart, "Print setup");
    int count = PdfCount();
    {
        DialogDriver driver(nullptr, IDOK);
        SendMessageA(window, WM_COMMAND, 50, 0);
        PumpMessages();
        EXPECT_TRUE(driver.Seen());
    }
    EXPECT_FALSE(WaitForPdf(++count).empty());
    DialogDriver cancel(nullptr, IDCANCEL);
    SendMessageA(window, WM_COMMAND, 50, 0);
    PumpMessages();
    EXPECT_TRUE(cancel.Seen());
    Sleep(1000);
    EXPECT_EQ(PdfCount(), count) << "a cancelled dialog prints nothing";
}

}  // namespace
}  // namespace kv::chart::test

namespace kv::chart::test {
namespace {

// The default printer entry as it is, put back at the end.
class ProfileDevice {
public:
    ProfileDevice() { GetProfileStringA("windows", "device", "", kept_, sizeof kept_); }
    ~ProfileDevice() { WriteProfileStringA("windows", "device", kept_[0] ? kept_ : nullptr); }

private:
    char kept_[256] = {};
};

using NoPrinter = OutputTest;

TEST_F(NoPrinter, AnIncompleteDeviceEntryPrintsNothingAndChangesNothing) {
    Chart& chart = MakeChart("A");
    HWND window = ShowInWindow(chart, "No printer");
    ProfileDevice keep;
    for (const char* entry : {"", "PDF", "PDF,wineps.drv", ",,,"}) {
        WriteProfileStringA("windows", "device", entry);
        EXPECT_EQ(DefaultPrinterDC(), nullptr) << entry;
        const FontDescription title = chart.titleFont;
        PrintChart(chart, 0, 0, 0, 0);
        EXPECT_EQ(chart.titleFont, title);
        EXPECT_EQ(chart.errorCode, kErrorNone);
        EXPECT_EQ(reinterpret_cast<HWND>(chart.current.target), window);
    }
}

}  // namespace
}  // namespace kv::chart::test
