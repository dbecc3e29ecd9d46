// Every canvas call of a large grid of drawings, one line per drawing: the drawing's settings and
// a digest of its calls. Two builds' outputs compared line by line show whether a change of the
// renderers moved anything (compare-calls.sh). `chart_call_dump N` prints drawing N's calls in
// full instead, to see what moved.
//
// The grid: every chart type x destination size and kind x data set x title x legend x grid x
// axis settings x options.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chart/model/Chart.h"
#include "chart/render/RecordingCanvas.h"

namespace {

using namespace kv::chart;

// Nested loops in main walk constant tables of surfaces, data, grids and axes, plus plain integer
// ranges, and give each combination the next number. For each one, Build makes a fresh chart, Draw
// plays it into a RecordingCanvas, Serialise turns the recorded calls into text and Digest folds
// that text into 64 bits. No chart or canvas is carried over to the next drawing, so a drawing
// printed alone goes through the same steps as in the full run. Table order and loop order
// together define the numbering, so two outputs match line by line only if both are unchanged.
struct Surface {
    const char* name;
    Rect rect;
    SurfaceKind kind;
    double unit;
};

// The names are printed between spaces in the output line, so they hold no spaces themselves.
const Surface kSurfaces[] = {
    {"window640", {1, 1, 639, 479}, SurfaceKind::Window, 1.0},
    {"control320", {1, 1, 319, 239}, SurfaceKind::Control, 1.0},
    {"window90", {1, 1, 91, 71}, SurfaceKind::Window, 1.0},
    {"printer", {0, 0, 3300, 2400}, SurfaceKind::Printer, 4.17},
    {"file", {1, 1, 638, 478}, SurfaceKind::File, 1.0},
};

struct DataSet {
    const char* name;
    // Outer index is the series, inner the category. Each set needs at least one series, and its
    // series have equal lengths, because Build counts the category labels on series[0] alone.
    std::vector<std::vector<double>> series;
};

const DataSet kData[] = {
    {"small", {{3, 7, 2, 9, 5}, {4, 1, 8, 6, 2}, {5, 5, 5, 5, 5}}},
    {"mixed", {{-12.5, 40, 7.25, -3, 22}, {15, -30, 0, 18.75, -8}}},
    {"negative", {{-40, -5, -22}, {-17, -33, -9}}},
    {"single", {{42}}},
    {"large", {{1.5e6, 2.25e6, 0.75e6, 3.1e6}, {0.2e6, 2.9e6, 1.1e6, 0.4e6}}},
    {"many",
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
      {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
      {0.5, 0.25, 0.125, 3, 6, 9, 1, 2, 3, 4, 5, 6},
      {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
      {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24},
      {9, 1, 9, 1, 9, 1, 9, 1, 9, 1, 9, 1}}},
};

// Axis settings: automatic, forced starts (negative, positive), ends, value ranges, graduations.
struct Axis {
    const char* name;
    // The flag is separate from the value because 0 is a real start: "start0" sets the flag with
    // xMin 0, while "auto" leaves it off.
    bool xMinSet;
    double xMin;
    bool xMaxSet;
    double xMax;
    bool yRangeSet;
    double yMin;
    double yMax;
    // Graduations have no flag; rows that do not choose one hold 0.
    double xGraduation;
    double yGraduation;
};

// The last row gives a y range of zero height, 2.5 to 2.5, to exercise scaling where max minus min
// is 0.
const Axis kAxes[] = {
    {"auto", false, 0, false, 0, false, 0, 0, 0, 0},
    {"start-3", true, -3, false, 0, false, 0, 0, 0, 0},
    {"start-2.5-end8", true, -2.5, true, 8, false, 0, 0, 2, 0},
    {"start0", true, 0, false, 0, false, 0, 0, 0, 0},
    {"start2-end4", true, 2, true, 4, false, 0, 0, 0, 0},
    {"range10-50", false, 0, false, 0, true, 10, 50, 0, 0},
    {"range-20-30", false, 0, false, 0, true, -20, 30, 0, 5},
    {"ygrad7", false, 0, false, 0, false, 0, 0, 3, 7},
    {"range2.5-2.5", true, -1, false, 0, true, 2.5, 2.5, 0, 0},
};

const char* kGrids[] = {"nogrid", "grids"};

// Options: value and percentage texts, separator, spacing, relief, pie angle and pull-outs,
// scatter points and links, titles on the axes.
constexpr int kOptions = 4;

std::unique_ptr<Chart> Build(std::int32_t type, const DataSet& data, std::int32_t title,
                             std::int32_t legend, int grid, const Axis& axis, int option,
                             char& separator) {
    // Tables and loops count from 0, but the chart is given series and categories from 1, hence
    // the + 1 in the calls below.
    std::unique_ptr<Chart> chart = MakeChart(type);
    for (std::size_t s = 0; s < data.series.size(); ++s) {
        for (std::size_t k = 0; k < data.series[s].size(); ++k) {
            chart->SetValue(static_cast<std::int64_t>(s + 1), static_cast<std::int64_t>(k + 1),
                            data.series[s][k]);
        }
        const std::string label = "Series " + std::to_string(s + 1);
        chart->SetSeriesLabel(static_cast<std::int64_t>(s + 1), label.c_str());
    }
    for (std::size_t k = 0; k < data.series[0].size(); ++k) {
        // Every third label is longer, so layouts meet uneven widths: k = 2 gives "A long category
        // 3", k = 3 gives "Cat 4".
        const std::string label = k % 3 == 2 ? "A long category " + std::to_string(k + 1)
                                             : "Cat " + std::to_string(k + 1);
        chart->SetCategoryLabel(static_cast<std::int64_t>(k + 1), label.c_str());
    }
    chart->SetStartAngle(option * 100);
    chart->SetPullOut(2, option * 10);
    chart->Refresh();  // takes the pie's pull-outs; no destination, so nothing is shown
    DisplaySettings& c = chart->current;
    c.title = TextValue("Sales by quarter");
    c.titlePosition = title;
    c.legendPosition = legend;
    c.horizontalGrid = grid;
    c.verticalGrid = grid;
    c.xMinSet = axis.xMinSet;
    c.xMin = axis.xMin;
    c.xMaxSet = axis.xMaxSet;
    c.xMax = axis.xMax;
    c.yRangeSet = axis.yRangeSet;
    c.yMin = axis.yMin;
    c.yMax = axis.yMax;
    c.xGraduation = axis.xGraduation;
    c.yGraduation = axis.yGraduation;
    // Bit 0 of option turns on value and percentage, bit 1 the label: option 1 shows the first
    // two, 2 only the label, 3 all three, 0 none.
    chart->showValue = option & 1;
    chart->showPercent = option & 1;
    chart->showLabel = (option >> 1) & 1;
    // The separator is an argument of Draw rather than a chart setting, so it goes back to the
    // caller by reference.
    separator = option == 3 ? ',' : '.';
    // Options 0 to 3 give 10, 5, 30 and -5, so a negative spacing is covered too.
    c.columnSpacing = option == 2 ? 30 : 10 - option * 5;
    c.relief = 5 + option * 10;
    c.pointSize = 1 + option;
    c.linkPoints = option != 1;
    if (option >= 2) {
        c.xAxisTitle = TextValue("Quarter");
        c.yAxisTitle = TextValue("Amount");
    }
    return chart;
}

// Every argument is widened to long long, so formats may use only %lld. Arguments the format does
// not name are ignored, and a piece longer than 127 characters would be cut.
void Print(std::string& out, const char* format, long long a = 0, long long b = 0, long long c = 0,
           long long d = 0) {
    char line[128];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    out += line;
}

std::string Serialise(const RecordingCanvas& canvas, const Chart& chart) {
    std::string out;
    for (const CanvasOp& op : canvas.Ops()) {
        Print(out, "op %lld pen %lld/%lld/%lld", static_cast<int>(op.kind),
              static_cast<int>(op.pen.style), op.pen.width, op.pen.color);
        // A hollow brush is written with colour 0, so a leftover colour in it does not change the
        // digest.
        Print(out, " brush %lld/%lld", op.brush.hollow, op.brush.hollow ? 0 : op.brush.color);
        for (Point p : op.points) Print(out, " (%lld,%lld)", p.x, p.y);
        Print(out, " rect %lld,%lld,%lld,%lld", op.rect.left, op.rect.top, op.rect.right,
              op.rect.bottom);
        if (op.clipped)
            Print(out, " clip %lld,%lld,%lld,%lld", op.clip.left, op.clip.top, op.clip.right,
                  op.clip.bottom);
        if (op.kind == CanvasOp::Kind::Text) {
            Print(out, " font %lld/%lld/%lld", op.font.height, op.font.escapement, op.font.weight);
            // Face name and text are appended directly, as their length is not bounded by Print's
            // buffer.
            out += std::string(" '") + op.font.faceName + "' '" + op.text + "'";
            Print(out, " colour %lld transparent %lld align %lld/%lld", op.textColor,
                  op.transparentText, static_cast<int>(op.hAlign), static_cast<int>(op.vAlign));
        }
        out += '\n';
    }
    // The error code is part of the digested text, so a changed error shows even when the calls
    // are identical.
    Print(out, "error %lld\n", chart.errorCode);
    return out;
}

// Xor, then multiply, modulo 2^64, which makes the result depend on byte order. Reading bytes as
// unsigned char keeps those above 127 from being sign-extended. Changing either constant changes
// the digests, so outputs from before and after could not be compared.
std::uint64_t Digest(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    // A negative number, like no argument, runs the whole grid; text that is not a number reads as
    // 0 and prints drawing 0.
    const long long only = argc > 1 ? std::atoll(argv[1]) : -1;
    long long n = 0;
    // The grid has 6 x 5 x 6 x 3 x 3 x 2 x 9 x 4 = 116,640 drawings, numbered from 0. Options vary
    // fastest and one type spans 19,440, so drawing 19,447 is type 1 with the first surface, data
    // set, title, legend and grid, axis "start-3" and option 3.
    for (std::int32_t type = 0; type <= 5; ++type)
        for (const Surface& surface : kSurfaces)
            for (const DataSet& data : kData)
                for (std::int32_t title = 0; title <= 2; ++title)
                    for (std::int32_t legend = 0; legend <= 2; ++legend)
                        for (int grid = 0; grid <= 1; ++grid)
                            for (const Axis& axis : kAxes)
                                for (int option = 0; option < kOptions; ++option, ++n) {
                                    // Skipping comes before Build, so unwanted drawings cost
                                    // nothing; n still advances, as it is counted in the loop
                                    // header.
                                    if (only >= 0 && n != only) continue;
                                    char separator = '.';
                                    auto chart = Build(type, data, title, legend, grid, axis,
                                                       option, separator);
                                    // Build is not told the surface, so its unit has to be set
                                    // here, before Draw.
                                    chart->unit = surface.unit;
                                    RecordingCanvas canvas(surface.rect, surface.kind);
                                    chart->Draw(canvas, separator);
                                    const std::string calls = Serialise(canvas, *chart);
                                    if (only >= 0) {
                                        std::fputs(calls.c_str(), stdout);
                                        return 0;
                                    }
                                    std::printf(
                                        "%lld type%d %s %s title%d legend%d %s %s "
                                        "option%d: %zu calls %016llx\n",
                                        n, type, surface.name, data.name, title, legend,
                                        kGrids[grid], axis.name, option, canvas.Ops().size(),
                                        static_cast<unsigned long long>(Digest(calls)));
                                }
    return 0;
}
