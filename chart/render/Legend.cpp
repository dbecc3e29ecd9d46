// Legends (series, scatter pairs and pie categories), legend keys and horizontal-axis labels.
#include <algorithm>
#include <cstdio>

#include "chart/model/Chart.h"
#include "chart/render/AxisLayout.h"
#include "chart/render/Style.h"
#include "chart/render/Text.h"

namespace kv::chart {

namespace {

// Frame of a legend box: the legend inset in from either side, never inverted.
Rect LegendFrame(const Rect& b, double unit) {
    const double inset = kChartStyle.legendInset * unit;
    Rect frame = b;
    frame.left = Trunc(std::min<double>(b.right, b.left + inset));
    frame.right = Trunc(std::max<double>(frame.left, b.right - inset));
    return frame;
}

void DrawSeriesRow(Chart& chart, Canvas& canvas, std::int32_t series, const Rect& frame,
                   std::int32_t rowTop, std::int32_t rowBottom) {
    const std::int32_t keyRight =
        frame.left + kChartStyle.legendKeyCells * Units(kChartStyle.legendKeySize, chart.unit);
    chart.DrawLegendKey(canvas, series, Rect{frame.left, rowTop, keyRight, rowBottom});
    UseTextStyle(canvas, chart.legendFont, chart.legendColor);
    DrawTextInBox(canvas, chart.SeriesLabel(series),
                  Rect{keyRight, rowTop, frame.right - 1, rowBottom}, kAnchorMiddleLeft, false,
                  chart.unit);
}

// Legend rows past the box's bottom are squeezed onto its last line: the same key in the same
// place and no room for their text (clipped to nothing). With more rows than kManyShapes, such a
// row is left out when a later one draws its key in the same outline (the next one, or on a
// printer, where the base key is a line in the series' pen style, the next one in that style):
// the later key covers it exactly.
std::int32_t RowsToSameKey(const Chart& chart, const Canvas& canvas, std::int32_t seriesPerRow) {
    const bool lineKey = canvas.Kind() == SurfaceKind::Printer && chart.Type() != kTypeColumn &&
                         chart.Type() != kTypeColumn3D;
    // Pen styles repeat every 5 series: every 5 rows, or every 5 pairs.
    return lineKey ? 5 * seriesPerRow : seriesPerRow;
}

bool CoveredRow(std::int32_t n, std::int32_t rowTop, std::int32_t rowBottom, std::int32_t s,
                std::int32_t coverStep) {
    return n > kManyShapes && rowTop == rowBottom && s + coverStep <= n;
}

}  // namespace

void Chart::DrawLegend(Canvas& canvas, const Rect& b) {
    const Rect frame = LegendFrame(b, unit);
    {
        BrushScope noFill(canvas, Brush::Hollow());
        canvas.Rectangle(frame);
    }
    const std::int32_t n = data.SeriesCount();
    const std::int32_t rowHeight =
        std::max(b.Height() / (n + 1), Units(kChartStyle.legendRowHeight, unit));
    const std::int32_t coverStep = RowsToSameKey(*this, canvas, 1);
    std::int32_t y = b.top + rowHeight / 2;
    for (std::int32_t s = 1; s <= n; ++s, y += rowHeight) {
        const std::int32_t rowBottom = std::min(y + rowHeight, b.bottom - 1);
        const std::int32_t rowTop = std::min(std::max(b.top + 1, y), rowBottom);
        if (CoveredRow(n, rowTop, rowBottom, s, coverStep)) continue;
        DrawSeriesRow(*this, canvas, s, frame, rowTop, rowBottom);
    }
}

void ScatterChart::DrawLegend(Canvas& canvas, const Rect& b) {
    const std::int32_t n = data.SeriesCount();
    const std::int32_t ht = Trunc((n + 1) / 2 * kChartStyle.legendRowHeight * unit);
    Rect frame = LegendFrame(b, unit);
    frame.top = b.top + ht / 2;
    frame.bottom = b.bottom - ht / 2;
    canvas.Rectangle(frame);
    const std::int32_t rowHeight =
        std::max((frame.Height() / (n + 1)) / 2, Units(kChartStyle.legendRowHeight, unit));
    const std::int32_t coverStep = RowsToSameKey(*this, canvas, 2);
    std::int32_t y = frame.top + rowHeight / 2;
    for (std::int32_t s = 1; s <= n; s += 2, y += rowHeight) {
        const std::int32_t rowBottom = std::min(y + rowHeight, frame.bottom - 1);
        const std::int32_t rowTop = std::min(std::max(frame.top + 1, y), rowBottom);
        if (CoveredRow(n, rowTop, rowBottom, s, coverStep)) continue;
        DrawSeriesRow(*this, canvas, s, frame, rowTop, rowBottom);
    }
}

void PieChart::DrawLegend(Canvas& canvas, const Rect& b) {
    const Rect frame = LegendFrame(b, unit);
    canvas.Rectangle(frame);
    const std::int32_t n = data.CategoryCount();
    // No category, no rows: the frame stays empty.
    if (n == 0) return;
    const ChartStyle& style = kChartStyle;
    const std::int32_t rowHeight = std::max(b.Height() / n, Units(style.legendRowHeight, unit));
    const std::int32_t keyLeft = frame.left + Units(style.legendInset, unit);
    const std::int32_t keySize = Units(style.legendKeySize, unit);
    const std::int32_t halfKey = Trunc(style.legendKeySize * unit / 2);
    std::int32_t y = b.top + rowHeight / 2;
    for (std::int32_t k = 1; k <= n; ++k, y += rowHeight) {
        // Rows past the box's bottom all have the same key there and no room for their text.
        if (n > kManyShapes && k < n && y - halfKey >= b.bottom &&
            y - rowHeight / 2 >= b.bottom - 1)
            continue;
        {
            BrushScope fill(canvas, Brush::Solid(SeriesColor(k)));
            canvas.Rectangle(Rect{std::min(keyLeft, frame.right), std::min(y - halfKey, b.bottom),
                                  std::min(keyLeft + keySize, frame.right),
                                  std::min(y + halfKey, b.bottom)});
        }
        const std::int32_t bottom = std::min(y + rowHeight / 2, b.bottom - 1);
        const Rect box{keyLeft + Units(style.legendTextIndent, unit),
                       std::min(std::max(y - rowHeight / 2, b.top + 1), bottom), frame.right - 2,
                       bottom};
        UseTextStyle(canvas, legendFont, legendColor);
        DrawTextInBox(canvas, CategoryLabel(k), box, kAnchorMiddleLeft, false, unit);
    }
}

void Chart::DrawLegendKey(Canvas& canvas, std::int32_t series, const Rect& key) {
    const Color color = SeriesColor(series);
    if (canvas.Kind() == SurfaceKind::Printer) {
        const std::int32_t middle = key.top + key.Height() / 2;
        PenScope pen(canvas, SeriesPen(SurfaceKind::Printer, series, color));
        const std::int32_t keySize = Units(kChartStyle.legendKeySize, unit);
        canvas.MoveTo({key.left + keySize / 2, middle});
        canvas.LineTo({key.left + keySize + keySize, middle});
        return;
    }
    BrushScope fill(canvas, Brush::Solid(color));
    const std::int32_t d = Trunc(-kChartStyle.legendKeySize * unit / 2);
    canvas.Rectangle(Rect{key.left - d, key.top - d, key.right + d, key.bottom + d});
}

void ColumnChart::DrawLegendKey(Canvas& canvas, std::int32_t series, const Rect& key) {
    BrushScope fill(canvas, Brush::Solid(SeriesColor(series)));
    const std::int32_t d = Trunc(-kChartStyle.legendKeySize * unit / 2);
    canvas.Rectangle(Rect{key.left - d, key.top - d, key.right + d, key.bottom + d});
}

namespace {

// The grey grid line across the plot, or a short tick above the label box.
void DrawSlotMark(Chart& chart, Canvas& canvas, std::int32_t x, std::int32_t boxTop,
                  std::int32_t plotTop, std::int32_t plotBottom) {
    if (chart.current.verticalGrid) {
        PenScope grey(canvas, GridPen());
        canvas.MoveTo({x, plotTop});
        canvas.LineTo({x, plotBottom});
        return;
    }
    canvas.MoveTo({x, boxTop - Units(kChartStyle.tickLength, chart.unit)});
    canvas.LineTo({x, boxTop});
}

// A label centred on its point: the box moves left by half its width.
void DrawPointLabel(Chart& chart, Canvas& canvas, const char* text, Rect box, bool horizontal) {
    const std::int32_t half = box.Width() / 2;
    box.left -= half;
    box.right -= half;
    DrawTextInBox(canvas, text, box, kAnchorTopCentre, !horizontal, chart.unit);
}

}  // namespace

void AxisChart::DrawCategoryLabel(Canvas& canvas, std::int32_t category, const Rect& box,
                                  std::int32_t plotTop, std::int32_t plotBottom, bool horizontal) {
    DrawSlotMark(*this, canvas, box.left, box.top, plotTop, plotBottom);
    DrawPointLabel(*this, canvas, CategoryLabel(category), box, horizontal);
}

void LineChart::DrawXLabel(Canvas& canvas, const AxisFrame& frame, std::int32_t x,
                           const Rect& box) {
    DrawSlotMark(*this, canvas, x, box.top, frame.plot.top, frame.plot.bottom);
}

void ScatterChart::DrawCategoryLabel(Canvas& canvas, std::int32_t category, const Rect& box,
                                     std::int32_t plotTop, std::int32_t plotBottom,
                                     bool horizontal) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(category));
    DrawSlotMark(*this, canvas, box.left, box.top, plotTop, plotBottom);
    DrawPointLabel(*this, canvas, text, box, horizontal);
}

void ColumnChart::DrawCategoryLabel(Canvas& canvas, std::int32_t category, const Rect& box,
                                    std::int32_t plotTop, std::int32_t plotBottom,
                                    bool horizontal) {
    DrawSlotMark(*this, canvas, box.right, box.top, plotTop, plotBottom);
    DrawTextInBox(canvas, CategoryLabel(category), box, kAnchorTopCentre, !horizontal, unit);
}

}  // namespace kv::chart
