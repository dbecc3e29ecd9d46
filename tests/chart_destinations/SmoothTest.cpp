// Smooth drawing where the user sees it: with grSmooth on, the chart window, the host control's
// picture and the BMP export are drawn by cairo into the same picture, and a pie's rim and a
// line's slope get the colours between theirs and the background's that GDI never draws. With it
// off again, each is pixel for pixel what GDI drew before. grSave's PNG, SVG and PDF files are
// read back by ImageMagick, rsvg-convert and poppler.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "OutputFixture.h"
#include "chart/model/Output.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/Export.h"
#include "host/HostControl.h"
#include "host/win32/Picture.h"
#include "platform/win32/Handles.h"

namespace kv::chart::test {
namespace {

std::size_t Colours(const kvhost::Picture& picture) {
    return std::set<std::uint32_t>(picture.pixels.begin(), picture.pixels.end()).size();
}

class Smooth : public OutputTest {
protected:
    // What the chart's destination shows, with smooth drawing on or off: the window (or the
    // control) captured from the screen, and the BMP export.
    struct Pictures {
        kvhost::Picture screen, bmp;
    };
    Pictures Draw(Chart& chart, HWND shown, int smooth) {
        chart.smooth = smooth;
        // A control keeps what was drawn in it: attached afresh, it starts from its own white
        // picture again. The window is drawn by its next paint.
        if (chart.current.targetKind == kTargetControl) chart.MarkChanged();
        chart.Refresh();
        InvalidateRect(shown, nullptr, TRUE);
        UpdateWindow(shown);
        PumpMessages();
        Pictures p;
        p.screen = kvhost::CaptureClient(shown);
        const std::string bmp = OutputFile("smooth-" + std::to_string(smooth) + ".bmp");
        ExportBitmap(chart, bmp.c_str());
        p.bmp = kvhost::ReadBmp(bmp);
        return p;
    }

    void ExpectSoftOnlyWhenAsked(Chart& chart, HWND shown, const std::string& where) {
        const Pictures gdi = Draw(chart, shown, 0);
        const Pictures smooth = Draw(chart, shown, 1);
        const Pictures again = Draw(chart, shown, 0);
        const struct {
            std::string where;
            const kvhost::Picture& gdi;
            const kvhost::Picture& smooth;
            const kvhost::Picture& again;
        } rows[] = {{where, gdi.screen, smooth.screen, again.screen},
                    {where + " BMP", gdi.bmp, smooth.bmp, again.bmp}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.where);
            ASSERT_FALSE(row.gdi.Empty());
            EXPECT_EQ(row.smooth.width, row.gdi.width);
            EXPECT_EQ(row.smooth.height, row.gdi.height);
            // Anti-aliased edges and text: many colours between the chart's few.
            EXPECT_GT(Colours(row.smooth), 4 * Colours(row.gdi));
            EXPECT_TRUE(row.again.pixels == row.gdi.pixels) << "smooth off is GDI's drawing";
        }
    }

    kvhost::HostControl control_;
};

TEST_F(Smooth, WindowControlAndBmpGetSoftEdgesOnlyWhenAsked) {
    ASSERT_TRUE(control_.Show(400, 300));
    for (std::int32_t type : {kTypePie, kTypeCurve}) {
        const std::string name = type == kTypePie ? "pie" : "curve";
        Chart& chart = MakeChart("S", type);
        HWND window = ShowInWindow(chart, "Smooth");
        ASSERT_NE(window, nullptr);
        ExpectSoftOnlyWhenAsked(chart, window, name + " window");
        chart.SetDestination(control_.DeviceContextWord(), kTargetControl, control_.WindowWord(),
                             nullptr);
        ExpectSoftOnlyWhenAsked(chart, reinterpret_cast<HWND>(control_.WindowWord()),
                                name + " control");
        DestroyChart(module, chart);
    }
}

// A repaint of part of a window: the device's visible area is smaller than the chart and away
// from its corner. Inside it the smooth picture is the whole drawing's part, outside it nothing
// changes; drawings on devices of other sizes in between (the picture in memory is kept between
// drawings) leave both alone.
TEST_F(Smooth, APartOfTheDeviceGetsItsPartOfTheWholePicture) {
    constexpr int kWidth = 400, kHeight = 300;
    const RECT part{150, 90, 330, 260};
    constexpr COLORREF kOutside = RGB(90, 120, 150);
    Chart& chart = MakeChart("P", kTypePie);
    chart.current.title.Assign("Part");
    chart.current.titlePosition = kTitleTop;
    chart.smooth = 1;
    auto draw = [&](int width, int height, const RECT* visible) {
        kvhost::Canvas32 device(width, height);
        if (visible != nullptr) {
            kv::platform::GdiObject<HBRUSH> brush(CreateSolidBrush(kOutside));
            const RECT all{0, 0, width, height};
            FillRect(device.dc(), &all, brush.get());
            FillRect(device.dc(), visible, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            IntersectClipRect(device.dc(), visible->left, visible->top, visible->right,
                              visible->bottom);
        }
        DrawOnDevice(chart, device.dc(), Rect{1, 1, width - 1, height - 1}, SurfaceKind::Control);
        return device.Read();
    };
    const kvhost::Picture whole = draw(kWidth, kHeight, nullptr);
    ASSERT_GT(Colours(whole), 50u) << "drawn smooth";
    draw(120, 90, nullptr);
    const kvhost::Picture partial = draw(kWidth, kHeight, &part);
    draw(800, 600, nullptr);
    const kvhost::Picture again = draw(kWidth, kHeight, nullptr);
    EXPECT_TRUE(again.pixels == whole.pixels) << "the same drawing after others";
    // Cairo cuts the shapes' outlines to the visible area, which moves an anti-aliased edge
    // pixel by a few levels; a picture out of place differs by whole colours.
    int largestInside = 0, wrongOutside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside =
                x >= part.left && x < part.right && y >= part.top && y < part.bottom;
            const COLORREF a = partial.At(x, y), b = whole.At(x, y);
            if (!inside && a != kOutside) ++wrongOutside;
            for (int shift = 0; inside && shift < 24; shift += 8) {
                const int d =
                    static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
                largestInside = std::max(largestInside, d < 0 ? -d : d);
            }
        }
    }
    EXPECT_LE(largestInside, 16);
    EXPECT_EQ(wrongOutside, 0);
}

// A program's own off-screen bitmap: the chart lands on what the bitmap holds, read straight into
// the drawing's memory when the device is the whole bitmap, else through a copy; both ways give
// one picture, pixel for pixel.
TEST_F(Smooth, AMemoryBitmapKeepsItsPictureUnderTheChart) {
    constexpr int kWidth = 400, kHeight = 300;
    Chart& chart = MakeChart("M", kTypePie);
    chart.current.title.Assign("Memory");
    chart.current.titlePosition = kTitleTop;
    chart.smooth = 1;
    // Stripes of colours no chart uses, so every pixel the chart leaves alone is known.
    auto stripes = [](HDC dc) {
        for (int x = 0; x < kWidth; x += 10) {
            kv::platform::GdiObject<HBRUSH> brush(
                CreateSolidBrush(RGB(200 - x / 4, 170, 60 + x / 4)));
            const RECT stripe{x, 0, x + 10, kHeight};
            FillRect(dc, &stripe, brush.get());
        }
    };
    const Rect area{1, 1, kWidth - 1, kHeight - 1};
    kvhost::Canvas32 straight(kWidth, kHeight);
    stripes(straight.dc());
    const kvhost::Picture background = straight.Read();
    DrawOnDevice(chart, straight.dc(), area, SurfaceKind::Control);
    const kvhost::Picture drawn = straight.Read();

    // Cut by one column the chart does not reach, the device is no longer the whole bitmap.
    kvhost::Canvas32 copied(kWidth, kHeight);
    stripes(copied.dc());
    IntersectClipRect(copied.dc(), 0, 0, kWidth - 1, kHeight);
    DrawOnDevice(chart, copied.dc(), area, SurfaceKind::Control);
    const kvhost::Picture through = copied.Read();

    EXPECT_TRUE(drawn.pixels == through.pixels) << "both ways of reading give one picture";
    std::size_t kept = 0, changed = 0;
    for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
        (drawn.pixels[i] == background.pixels[i] ? kept : changed) += 1;
    EXPECT_EQ(drawn.At(0, 0), background.At(0, 0)) << "outside the chart";
    EXPECT_GT(changed, drawn.pixels.size() / 10) << "the chart is drawn";
    EXPECT_GT(kept, drawn.pixels.size() / 4) << "the stripes show where the chart draws nothing";
}

// The window's erase and the BMP export's leave white under the chart, and the smooth drawing
// starts from white without reading the device back: each must show the picture drawn on a white
// bitmap read back first. A repaint that asked for no erase must draw over what the window shows.
TEST_F(Smooth, AnErasedDeviceShowsTheDrawingOnWhiteAndAnUnerasedWindowItsPicture) {
    constexpr COLORREF kShown = RGB(90, 120, 150);
    Chart& chart = MakeChart("E", kTypePie);
    chart.current.title.Assign("Erased");
    chart.current.titlePosition = kTitleTop;
    chart.smooth = 1;
    HWND window = ShowInWindow(chart, "Erased");
    ASSERT_NE(window, nullptr);
    PumpMessages();
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    auto repaint = [&](BOOL erase) {
        {
            kv::platform::WindowDC dc(window);
            kv::platform::GdiObject<HBRUSH> brush(CreateSolidBrush(kShown));
            FillRect(dc.get(), &client, brush.get());
        }
        InvalidateRect(window, nullptr, erase);
        UpdateWindow(window);
        PumpMessages();
        return kvhost::CaptureClient(window);
    };
    auto onWhite = [&](int width, int height, const Rect& area, SurfaceKind kind) {
        kvhost::Canvas32 white(width, height);
        DrawOnDevice(chart, white.dc(), area, kind, Backdrop::Kept);
        return white.Read();
    };
    const Rect drawing = DrawingRectOf(chart);
    const std::string bmp = OutputFile("erased.bmp");
    ExportBitmap(chart, bmp.c_str());
    const struct {
        const char* where;
        kvhost::Picture shown, expected;
    } rows[] = {
        {"erased window", repaint(TRUE),
         onWhite(client.right, client.bottom, Rect{1, 1, client.right - 1, client.bottom - 1},
                 SurfaceKind::Window)},
        // The export draws as on a control the bitmap's size.
        {"BMP", kvhost::ReadBmp(bmp),
         onWhite(drawing.Width(), drawing.Height(),
                 Rect{1, 1, drawing.Width() - 1, drawing.Height() - 1}, SurfaceKind::Control)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        ASSERT_FALSE(row.shown.Empty());
        EXPECT_GT(Colours(row.shown), 50u) << "drawn smooth";
        EXPECT_TRUE(row.shown.pixels == row.expected.pixels);
    }
    const kvhost::Picture over = repaint(FALSE);
    EXPECT_EQ(over.At(0, 0), kShown) << "the window's own picture, outside the chart";
    std::size_t shown = 0;
    for (int y = 0; y < over.height; ++y)
        for (int x = 0; x < over.width; ++x) shown += over.At(x, y) == kShown ? 1 : 0;
    EXPECT_GT(shown, over.pixels.size() / 4) << "and where the chart draws nothing";
}

TEST_F(Smooth, SavedFilesAreReadByTheirOwnReaders) {
    Chart& chart = MakeChart("F", kTypePie);
    chart.current.title.Assign("Saved smooth");
    chart.current.titlePosition = kTitleTop;
    struct Row {
        ChartFileFormat format;
        int scale;
        const char* name;
        const char* check;  // a command whose output names the file's kind and size
        const char* expected;
    } rows[] = {
        {ChartFileFormat::Png, 2, "saved.png", "identify-im6.q16 -format '%m %wx%h'",
         "PNG 1274x954"},
        {ChartFileFormat::Svg, 1, "saved.svg",
         "rsvg-convert -f png {} | identify-im6.q16 -format '%wx%h' - ; echo; grep -c "
         "'>Saved smooth</text>' {}",
         "637x477\n1"},
        {ChartFileFormat::Pdf, 1, "saved.pdf", "pdfinfo {} | grep -c '^Pages: *1$'", "1"},
    };
    for (const Row& row : rows) {
        const std::string path = OutputFile(row.name);
        DeleteFileA(path.c_str());
        ASSERT_EQ(ChartOutput().SaveToFile(chart, path, row.format, row.scale), 0) << row.name;
        std::string command = row.check;
        const std::string file = "'" + UnixPath(path) + "'";
        if (command.find("{}") == std::string::npos) command += " {}";
        for (std::size_t at; (at = command.find("{}")) != std::string::npos;)
            command.replace(at, 2, file);
        EXPECT_EQ(RunUnix(command), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace kv::chart::test
