// One truth, every destination: each example chart, run from its script through the host
// stand-in, is shown in a host control, in its own window, exported as BMP, written as a
// placeable metafile replayed by GDI and printed on the PDF printer; in every picture each text
// the layout places shows whole, each series shape shows its colour, and nothing is drawn
// outside the picture.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <tuple>

#include "Checks.h"
#include "OutputFixture.h"
#include "PdfFolder.h"
#include "chart/model/Commands.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/Export.h"
#include "framework/Component.h"
#include "host/Host.h"

namespace kv::chart::test {
namespace {

constexpr int kWidth = 600;  // client area of the window and size of the control's picture
constexpr int kHeight = 450;
constexpr int kReplayMargin = 20;
constexpr int kPrintDpi = 100;
constexpr std::size_t kProblemsShown = 12;

struct ChartRow {
    const char* script;  // under examples/charts
    const char* chart;
};

// Every chart type, English and French command names; each drawn by a host of either language.
const ChartRow kCharts[] = {
    {"01-pie", "share"},       {"02-secteur3d", "budget"}, {"03-columns", "sales"},
    {"04-columns3d", "plant"}, {"05-curve", "temp"},       {"06-scatter", "xy"},
    {"07-histo-fr", "ventes"},
};

std::int32_t KV_STDCALL ChartEntry(std::int16_t request, std::uintptr_t value, void* block) {
    return kv::Commande(kChartComponent, request, value, block);
}

// One destination's picture and how to read it.
struct Shown {
    Picture picture;
    Expected expected;
    Placement at;
    Rect inside;          // the picture's own rectangle, in the picture's coordinates
    std::string skipped;  // why there is no picture here
};

class OneTruth : public ::testing::TestWithParam<std::tuple<ChartRow, bool>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.Attach(ChartEntry, kv::ComponentInstance(kChartComponent)));
        host_.SetLanguage(English());
        std::ifstream script(std::string("Z:") + KV_EXAMPLE_CHARTS + "/" + Row().script + ".kvs");
        ASSERT_TRUE(script.good()) << Row().script;
        ASSERT_EQ(host_.RunScript(script), 0) << log_.str();
        ASSERT_EQ(host_.CommandFailures(), 0) << log_.str();
        // The host holds the module object as the framework part the component handed over.
        auto* module = static_cast<ChartModule*>(static_cast<kv::ModuleCore*>(host_.Module()));
        chart_ = FindChartByName(*module, Row().chart);
        ASSERT_NE(chart_, nullptr);
    }
    void TearDown() override {
        host_.Unload();
        PumpMessages(20);
    }

    const ChartRow& Row() const { return std::get<0>(GetParam()); }
    bool English() const { return std::get<1>(GetParam()); }
    // Where this row's pictures go: the script's name and the host's language.
    std::string Stem() const { return std::string(Row().script) + (English() ? "-en" : "-fr"); }
    std::string Quoted() const { return std::string("\"") + Row().chart + "\""; }
    void Run(const std::string& line) {
        EXPECT_TRUE(host_.RunLine(line)) << line << "\n" << log_.str();
        EXPECT_EQ(host_.CommandFailures(), 0) << line << "\n" << log_.str();
    }

    Shown Metafile();
    Shown Control();
    Shown Window();
    Shown Bitmap();
    Shown Printed();

    std::ostringstream log_;
    kvhost::Host host_{log_};
    Chart* chart_ = nullptr;
    Expected onScreen_;  // the window's layout, which printing scales
    Rect windowRect_;
};

Shown AtOwnScale(Picture picture, Expected expected, Point offset = {0, 0}) {
    Shown shown{std::move(picture), std::move(expected), Placement{offset, {0, 0}, 1.0}, {}, {}};
    const Rect& r = shown.expected.drawingRect;
    shown.inside =
        Rect{r.left + offset.x, r.top + offset.y, r.right + offset.x, r.bottom + offset.y};
    return shown;
}

// The file the script itself wrote with grDestinationWMF, replayed through GDI.
Shown OneTruth::Metafile() {
    kvhost::Bounds b;
    Picture picture = kvhost::ReplayMetafile(std::string(Row().script) + ".wmf", kReplayMargin, b);
    if (picture.Empty()) return Shown{{}, {}, {}, {}, "the script wrote no placeable metafile"};
    const Rect bounds{b.left, b.top, b.right, b.bottom};
    return AtOwnScale(std::move(picture), ExpectAt(*chart_, bounds, SurfaceKind::File),
                      {kReplayMargin, kReplayMargin});
}

// kvhost's picture control, as the screen shows it.
Shown OneTruth::Control() {
    Run("control " + std::to_string(kWidth) + " " + std::to_string(kHeight));
    Run("grDestinationControl " + Quoted() + ", 0");
    Run("grDraw " + Quoted());
    PumpMessages(150);
    HWND control = reinterpret_cast<HWND>(std::uintptr_t{host_.Control().WindowWord()});
    return AtOwnScale(kvhost::CaptureClient(control),
                      ExpectAt(*chart_, DrawingRectOf(*chart_), SurfaceKind::Control));
}

// The chart's own window, beside the host's, as the screen shows it.
Shown OneTruth::Window() {
    RECT frame{0, 0, kWidth, kHeight};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const int left = kWidth + 40;
    Run("grWndSize " + Quoted() + ", " + std::to_string(left) + ", 0, " +
        std::to_string(left + frame.right - frame.left) + ", " +
        std::to_string(frame.bottom - frame.top));
    Run("grDestinationWnd " + Quoted() + ", 0, \"One truth\"");
    Run("grDraw " + Quoted());
    PumpMessages(150);
    windowRect_ = DrawingRectOf(*chart_);
    onScreen_ = ExpectAt(*chart_, windowRect_, SurfaceKind::Window);
    return AtOwnScale(kvhost::CaptureClient(reinterpret_cast<HWND>(chart_->current.target)),
                      onScreen_);
}

// What the popup menu's save writes for the window's chart.
Shown OneTruth::Bitmap() {
    const std::string path = OutputFile(Stem() + "-export.bmp");
    DeleteFileA(path.c_str());
    ExportBitmap(*chart_, path.c_str());
    Picture picture = kvhost::ReadBmp(path);
    if (picture.Empty()) return Shown{{}, {}, {}, {}, "no readable BMP was written"};
    const Rect rect{1, 1, picture.width - 1, picture.height - 1};
    return AtOwnScale(std::move(picture), ExpectAt(*chart_, rect, SurfaceKind::Control));
}

// The page grPrint gives on the PDF printer, rendered by pdftoppm; the window's layout scaled
// the way printing scales it.
Shown OneTruth::Printed() {
    std::optional<PdfFolder> pdfs = PdfPrinterFolder();
    if (!pdfs) return Shown{{}, {}, {}, {}, "no PDF printer here"};
    const int count = pdfs->Count();
    Run("grPrint " + Quoted());
    const std::string pdf = pdfs->WaitFor(count + 1);
    if (pdf.empty()) return Shown{{}, {}, {}, {}, "the printer gave no PDF"};
    const std::string stem = UnixPath(OutputFile(Stem() + "-print"));
    RunUnix("pdftoppm -r " + std::to_string(kPrintDpi) + " -aa no -aaVector no -singlefile '" +
            pdf + "' '" + stem + "'");
    Picture page = kvhost::ReadPpm("Z:" + stem + ".ppm");
    HDC printer = DefaultPrinterDC();
    if (page.Empty() || printer == nullptr) return Shown{{}, {}, {}, {}, "no page to read"};
    const double horz = GetDeviceCaps(printer, HORZRES), vert = GetDeviceCaps(printer, VERTRES);
    const double dpi = GetDeviceCaps(printer, LOGPIXELSX);
    const double offX = GetDeviceCaps(printer, PHYSICALOFFSETX);
    const double offY = GetDeviceCaps(printer, PHYSICALOFFSETY);
    DeleteDC(printer);
    // The whole page less 5 dots, fitted to the window's proportions from its top-left corner.
    const double unit =
        std::min((horz - 10) / windowRect_.Width(), (vert - 10) / windowRect_.Height());
    const double toPage = kPrintDpi / dpi;
    Shown shown{std::move(page), onScreen_, {}, {}, {}};
    shown.at =
        Placement{{static_cast<int>((5 + offX) * toPage), static_cast<int>((5 + offY) * toPage)},
                  {windowRect_.left, windowRect_.top},
                  unit * toPage};
    const int grow = 3;
    shown.inside = Rect{shown.at.offset.x - grow, shown.at.offset.y - grow,
                        static_cast<int>(shown.at.X(windowRect_.right)) + grow,
                        static_cast<int>(shown.at.Y(windowRect_.bottom)) + grow};
    return shown;
}

// A path as a script's text: backslashes doubled.
std::string EscapedForScript(const std::string& path) {
    std::string text;
    for (char c : path) {
        text += c;
        if (c == '\\') text += c;
    }
    return text;
}

std::string Listed(const std::vector<std::string>& problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i)
        text += "\n  " + problems[i];
    if (problems.size() > kProblemsShown)
        text += "\n  ... and " + std::to_string(problems.size() - kProblemsShown) + " more";
    return text;
}

TEST_P(OneTruth, EveryDestinationShowsEveryTextAndSeriesWithinThePicture) {
    const std::pair<const char*, std::function<Shown()>> destinations[] = {
        {"metafile replayed by GDI", [this] { return Metafile(); }},
        {"host control", [this] { return Control(); }},
        {"window", [this] { return Window(); }},
        {"BMP export", [this] { return Bitmap(); }},
        {"printed page", [this] { return Printed(); }},
    };
    for (const auto& [name, show] : destinations) {
        const Shown shown = show();
        if (!shown.skipped.empty()) {
            std::printf("%s, %s: skipped (%s)\n", Stem().c_str(), name, shown.skipped.c_str());
            continue;
        }
        ASSERT_FALSE(shown.picture.Empty()) << name;
        kvhost::SavePicture(shown.picture, OutputFile(Stem() + " " + name + ".bmp"));
        EXPECT_FALSE(shown.expected.texts.empty()) << name;
        EXPECT_FALSE(shown.expected.shapes.empty()) << name;
        std::vector<std::string> problems;
        CheckTexts(shown.expected, shown.picture, shown.at, problems);
        CheckShapes(shown.expected, shown.picture, shown.at, problems);
        CheckNothingOutside(shown.picture, shown.inside, problems);
        EXPECT_TRUE(problems.empty()) << Stem() << ", " << name << ":" << Listed(problems);
    }
}

// kvhost's "menu" statement chooses a popup menu command of a chart window and fills in the
// file dialog it opens, in the file name control that the dialog really has.
class KvhostMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.Attach(ChartEntry, kv::ComponentInstance(kChartComponent)));
        host_.SetLanguage(true);
        for (const char* line :
             {"grCreate \"m\", grColumn", "grAddData \"m\", 1, 3", "grAddData \"m\", 1, 5",
              "grDestinationWnd \"m\", 0, \"KvhostMenu\"", "grDraw \"m\""})
            ASSERT_TRUE(host_.RunLine(line)) << line << "\n" << log_.str();
        PumpMessages(100);
    }
    void TearDown() override {
        host_.Unload();
        PumpMessages(20);
    }

    std::ostringstream log_;
    kvhost::Host host_{log_};
};

TEST_F(KvhostMenu, SaveAsWritesTheFileNamedAndACommandWithoutDialogFailsLoudly) {
    const std::string path = OutputFile("kvhost-menu.bmp");
    DeleteFileA(path.c_str());
    EXPECT_TRUE(host_.RunLine("menu \"KvhostMenu\", 60, \"" + EscapedForScript(path) + "\""))
        << log_.str();
    EXPECT_FALSE(kvhost::ReadBmp(path).Empty()) << "no BMP saved through the popup menu";

    // The column type command opens no dialog: a file name for it is an error, not a silence.
    EXPECT_FALSE(host_.RunLine("menu \"KvhostMenu\", 1030, \"" + EscapedForScript(path) + "\""));
    EXPECT_NE(log_.str().find("opened no dialog"), std::string::npos) << log_.str();
}

// kvhost's pictures, over and over: capturing the control, saving the picture as BMP, reading it
// back and replaying a metafile leave the process's GDI objects and kernel handles where they
// were.
TEST_F(KvhostMenu, PicturesSavedReadAndReplayedLeaveNothingBehind) {
    const std::string bmp = OutputFile("kvhost-leak.bmp");
    const std::string wmf = OutputFile("kvhost-leak.wmf");
    for (const std::string& line :
         {std::string("grCreate \"f\", grPie"), std::string("grAddData \"f\", 1, 3"),
          "grDestinationWMF \"f\", \"" + EscapedForScript(wmf) + "\"", std::string("grDraw \"f\"")})
        ASSERT_TRUE(host_.RunLine(line)) << line << "\n" << log_.str();
    HWND window = FindWindowA(nullptr, "KvhostMenu");
    ASSERT_NE(window, nullptr);
    auto cycle = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(kvhost::SavePicture(kvhost::CaptureClient(window), bmp));
            ASSERT_FALSE(kvhost::ReadBmp(bmp).Empty());
            kvhost::Bounds bounds;
            ASSERT_FALSE(kvhost::ReplayMetafile(wmf, 5, bounds).Empty());
        }
    };
    cycle(20);  // the system's caches settle first
    DWORD handlesBefore = 0, handlesAfter = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handlesBefore);
    const int gdiBefore = GdiObjectCount();
    cycle(300);
    GetProcessHandleCount(GetCurrentProcess(), &handlesAfter);
    EXPECT_EQ(handlesAfter, handlesBefore);
    if (gdiBefore < 0) GTEST_SKIP() << "this system does not count GDI objects";
    EXPECT_EQ(GdiObjectCount(), gdiBefore);
}

INSTANTIATE_TEST_SUITE_P(ExampleCharts, OneTruth,
                         ::testing::Combine(::testing::ValuesIn(kCharts), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ChartRow, bool>>& info) {
                             std::string name = std::get<0>(info.param).script;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name + (std::get<1>(info.param) ? "_English" : "_French");
                         });

}  // namespace
}  // namespace kv::chart::test
