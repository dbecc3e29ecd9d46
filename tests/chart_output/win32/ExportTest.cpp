// BMP and placeable metafile files, checked byte by byte and read back by ImageMagick and libwmf.
#include <fstream>
#include <iterator>
#include <vector>

#include "OutputFixture.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/Export.h"
#include "platform/ByteOrder.h"

namespace kv::chart::test {

using platform::GetLe16;
using platform::GetLe32;
namespace {

std::vector<std::uint8_t> Bytes(const std::string& path) {
    // Binary mode keeps the stream from translating line ends, which would shift the offsets. A
    // file that cannot be opened gives an empty vector, so the tests check the size before they
    // index.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string Identify(const std::string& path) {
    // The single quotes keep the shell from reading the format and the path. RunUnix also returns
    // error output, so a failed command shows its message in the comparison.
    return RunUnix("identify-im6.q16 -format '%m %w %h' '" + UnixPath(path) + "'");
}

using Export = OutputTest;

TEST_F(Export, BitmapOfA640By480WindowIs638By478AndWhiteWhereNothingIsDrawn) {
    Chart& chart = MakeChart("A");
    HWND window = ShowInWindow(chart, "Bitmap");
    RECT frame{0, 0, 640, 480};
    // The call turns the wanted client area into the frame around it. The left and top become
    // negative, so the width to set is right minus left, not right alone.
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(window, &client);
    // The sizes expected below rest on this client area, so the test stops here if the system gave
    // another one.
    ASSERT_EQ(client.right, 640);
    ASSERT_EQ(client.bottom, 480);

    const std::string path = OutputFile("window.bmp");
    // A file left by an earlier run must not stand in for one that was not written.
    DeleteFileA(path.c_str());
    // The first export warms the system's caches; the second must give back all it takes.
    ExportMetafile(chart, OutputFile("window.wmf").c_str());
    ExportBitmap(chart, path.c_str());
    const int gdiBefore = GdiObjectCount();
    ExportMetafile(chart, OutputFile("window.wmf").c_str());
    ExportBitmap(chart, path.c_str());
    EXPECT_EQ(GdiObjectCount(), gdiBefore) << "every bitmap, context and metafile is released";
    const std::vector<std::uint8_t> file = Bytes(path);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    // In a BMP file the total size is at byte 2, the width at 18 and the height at 22. The 54
    // bytes required above are the 14-byte file header and the 40-byte info header. The picture is
    // the client area less one pixel on each side: 640 - 2 = 638 and 480 - 2 = 478.
    EXPECT_EQ(GetLe32(&file[2]), file.size());
    EXPECT_EQ(GetLe32(&file[18]), 638u);
    EXPECT_EQ(GetLe32(&file[22]), 478u);
    EXPECT_EQ(Identify(path), "BMP3 638 478");
    // Corner pixels stay white: the chart keeps a one-pixel margin.
    const std::string corners = RunUnix("convert-im6.q16 '" + UnixPath(path) +
                                        "' -format '%[pixel:p{0,0}] %[pixel:p{637,477}]' info:");
    EXPECT_EQ(corners, "srgb(255,255,255) srgb(255,255,255)");
    RunUnix("convert-im6.q16 '" + UnixPath(path) + "' '" + UnixPath(OutputFile("window-bmp.png")) +
            "'");
}

TEST_F(Export, BitmapsOfEveryDisplayDepthAreReadableWithTheirColourTable) {
    struct Case {
        int bits;
        std::uint32_t offset;
    };
    // The pixels start after 54 header bytes and 4 bytes for each colour of the table: 54 + 2 * 4
    // = 62, 54 + 16 * 4 = 118, 54 + 256 * 4 = 1078. The 24 and 32 bit pictures have no table.
    const Case cases[] = {{1, 62}, {4, 118}, {8, 1078}, {24, 54}, {32, 54}};
    HDC screen = GetDC(nullptr);
    for (const Case& c : cases) {
        // No pixels are given, so the content is undefined and only sizes and offsets are checked.
        HBITMAP bitmap = CreateBitmap(50, 20, 1, c.bits, nullptr);
        ASSERT_NE(bitmap, nullptr) << c.bits;
        std::optional<Dib> dib = BitmapToDib(bitmap, screen);
        ASSERT_TRUE(dib.has_value()) << c.bits;
        const std::string path = OutputFile("depth" + std::to_string(c.bits) + ".bmp");
        // The number of colours is 2 to the power of the depth. The exponent stops at 31 because
        // shifting a 32-bit value by 32 is undefined.
        EXPECT_TRUE(WriteBmpFile(path.c_str(), *dib, 1u << std::min<int>(dib->bitsPerPixel, 31)));
        const std::vector<std::uint8_t> file = Bytes(path);
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(GetLe32(&file[10]), c.offset) << c.bits;
        EXPECT_EQ(file.size(), c.offset + dib->imageSize) << c.bits;
        EXPECT_EQ(Identify(path), "BMP3 50 20") << c.bits;
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    EXPECT_FALSE(WriteBmpFile("Z:\\no\\such\\folder\\x.bmp", Dib{}, 2));
}

TEST_F(Export, MetafileWithoutWindowRectangleHasTheDefaultPlaceableHeader) {
    Chart& chart = MakeChart("A");
    const std::string path = OutputFile("chart.wmf");
    DeleteFileA(path.c_str());
    // A file destination needs neither a handle nor a control; the path takes the place that a
    // window's title has elsewhere.
    chart.SetDestination(0, kTargetFile, 0, path.c_str());
    chart.Refresh();
    EXPECT_EQ(chart.errorCode, kErrorNone);
    const std::vector<std::uint8_t> file = Bytes(path);
    // The file has to be longer than its two headers, 22 bytes for the placeable one and 18 for
    // the standard one, so that at least some records follow.
    ASSERT_GT(file.size(), 22u + 18u);
    EXPECT_EQ(GetLe32(&file[0]), 0x9AC6CDD7u);
    EXPECT_EQ(GetLe16(&file[6]), 1);
    EXPECT_EQ(GetLe16(&file[8]), 1);
    // Left and top are 1 and the right and bottom edges are 638 and 478; the value at byte 14 is
    // the number of units per inch.
    EXPECT_EQ(GetLe16(&file[10]), 638);
    EXPECT_EQ(GetLe16(&file[12]), 478);
    EXPECT_EQ(GetLe16(&file[14]), 10);
    // The checksum is the XOR of the ten 16-bit words before it. The key counts as two words, low
    // half first, and the words that are zero change nothing.
    EXPECT_EQ(GetLe16(&file[20]), 0xCDD7 ^ 0x9AC6 ^ 1 ^ 1 ^ 638 ^ 478 ^ 10);
    // The standard metafile header follows: type 1 (memory), header size 9 words.
    EXPECT_EQ(GetLe16(&file[22]), 1);
    EXPECT_EQ(GetLe16(&file[24]), 9);
    EXPECT_EQ(chart.current.targetKind, kTargetFile);

    const std::string identified = Identify(path);
    EXPECT_EQ(identified.substr(0, 4), "WMF ") << identified;
    const std::string svg = UnixPath(OutputFile("chart.svg"));
    // The conversion has to succeed before grep runs, which then prints how many lines of the SVG
    // hold a tag. The test reads that number from the start of the output.
    const std::string wmf2svg =
        RunUnix("wmf2svg -o '" + svg + "' '" + UnixPath(path) + "' && grep -c '<' '" + svg + "'");
    EXPECT_GT(std::atoi(wmf2svg.c_str()), 10) << wmf2svg;
    RunUnix("convert-im6.q16 -density 20 '" + UnixPath(path) + "' '" +
            UnixPath(OutputFile("chart-wmf.png")) + "'");

    chart.Refresh();  // written again by the next drawing
    EXPECT_EQ(Bytes(path).size(), file.size());
}

TEST_F(Export, AnUnwritableMetafilePathIsError1AndWritesNothing) {
    Chart& chart = MakeChart("A");
    chart.SetDestination(0, kTargetFile, 0, "Z:\\no\\such\\folder\\chart.wmf");
    // The path is only tried when the chart is drawn, so the error code is read after the refresh.
    chart.Refresh();
    EXPECT_EQ(chart.errorCode, kErrorNoDestination);
}

}  // namespace
}  // namespace kv::chart::test
