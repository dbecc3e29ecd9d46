/*
 * Lays out a pie chart and writes the sector texts around it. LayoutPieChart takes the canvas
 * rectangle, cuts off the title and then the legend, keeps what is left as the label area and
 * shrinks it until the texts fit beside a centred square for the pie. DrawSectorTexts later uses
 * that layout to place the texts. Both walk the sectors alike, starting at 100 percent remaining
 * and taking off one share after another, so measured and drawn angles agree. The total they are
 * given has to be the SectorTotal of the same SectorValues, since the shares are divided by it.
 */
#include "chart/render/PieLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "chart/render/Format.h"
#include "chart/render/Style.h"
#include "chart/render/Text.h"
#include "chart/render/Units.h"

namespace kv::chart {

std::vector<double> SectorValues(const Chart& chart) {
    std::vector<double> values;
    values.reserve(chart.data.CategoryCount());
    double total = 0.0;
    for (std::int64_t k = 1; k <= chart.data.CategoryCount(); ++k) {
        // Only the shares are drawn: a NaN has none, an infinite value is the largest one.
        const double v = chart.GetValue(1, k);
        // The sign is kept here; code that needs a share takes the absolute value itself.
        values.push_back(std::isnan(v) ? 0.0 : std::clamp(v, -DBL_MAX, DBL_MAX));
        total += std::fabs(values.back());
    }
    if (!std::isfinite(total)) {
        // Values near the largest double add up past it: scaled down by a power of two (exact,
        // and more than the 65,535 categories a chart holds), the shares stay the same.
        for (double& v : values) v = std::ldexp(v, -17);
    }
    return values;
}

// Gives 0 for no categories or all-zero values. Callers test for that before dividing by it.
double SectorTotal(const std::vector<double>& values) {
    double total = 0.0;
    for (double v : values) total += std::fabs(v);
    return total;
}

// The remaining percentage counts down, so sectors run clockwise from twelve o'clock, and a
// positive startAngle (radians) turns them further clockwise. With startAngle 0, remaining 100 and
// share 25, the middle is at 87.5 percent of a turn plus a quarter turn, which is one full turn
// and 45 degrees: the upper right.
double MidAngle(double startAngle, double remaining, double share) {
    return -startAngle + ((remaining - share / 2) * kFullTurn + kQuarterTurnPercent) / 100;
}

std::int32_t MaxPullOut(const PieChart& chart) {
    std::int32_t most = 0;
    for (std::int64_t k = 1; k <= chart.data.CategoryCount(); ++k)
        most = std::max(most, chart.GetPullOut(k));
    return most;
}

namespace {

// Returns the title's box and takes its height plus margin off r. Without a title at the top or
// bottom, r is untouched and the box is empty.
Rect PlaceTitle(PieChart& chart, Canvas& canvas, Rect& r) {
    const std::int32_t position = chart.current.titlePosition;
    if (position != kTitleTop && position != kTitleBottom)
        return Rect{r.left, r.top, r.left, r.top};
    canvas.SetFont(chart.titleFont);
    const std::int32_t h = MeasureText(canvas, chart.current.title.Text(), chart.unit).cy;
    const std::int32_t margin = Units(kChartStyle.titleMargin, chart.unit);
    if (position == kTitleTop) {
        const Rect box{r.left, r.top, r.right, std::min(r.top + margin + h, r.bottom)};
        // The box above stops at r.bottom, but r.top moves by the full amount and may pass it;
        // CentredSquare copes with the negative height.
        r.top += margin + h;
        return box;
    }
    const Rect box{r.left, std::max(r.bottom - h - margin, r.top), r.right, r.bottom};
    r.bottom -= margin + h;
    if (r.bottom < 0) r.bottom = 0;
    return box;
}

// Works on what PlaceTitle left of r, and moves r's left or right edge to the legend's inner edge,
// so it has to run after the title.
Rect PlaceLegend(PieChart& chart, Canvas& canvas, Rect& r) {
    const std::int32_t position = chart.current.legendPosition;
    if (position != kLegendRight && position != kLegendLeft) return Rect{};
    const double unit = chart.unit;
    const std::int32_t categories = chart.data.CategoryCount();
    canvas.SetFont(chart.legendFont);
    std::int32_t w = 0;
    for (std::int64_t k = 1; k <= categories; ++k) {
        w = std::max(w, MeasureText(canvas, chart.CategoryLabel(k), unit).cx);
    }
    const std::int32_t keyAndMargins = LegendReserve(unit);
    const ChartStyle& style = kChartStyle;
    // Starting from a copy of r gives the legend the full remaining height, which it keeps unless
    // it is centred below.
    Rect legend = r;
    const std::int32_t height = Trunc(style.pieLegendRowHeight * categories * unit);
    bool centred;
    if (position == kLegendRight) {
        legend.left = std::max(r.right - w - keyAndMargins, 0);
        // The legend takes at most half the width. If r runs from 0 to 200 and the legend wants
        // 130, its left edge moves from 70 to 100.
        if (legend.Width() > r.Width() / 2) legend.left = r.left + r.Width() / 2;
        centred = style.pieLegendRowHeight * categories * unit < r.Height();
        r.right = legend.left;
    } else {
        legend.right = std::min(r.left + keyAndMargins + w, r.right);
        if (legend.Width() > r.Width() / 2) legend.right = r.right - r.Width() / 2;
        centred = style.legendRowHeight * categories * unit + style.legendFitSlack < r.Height();
        r.left = legend.right;
    }
    if (centred) {
        legend.top = r.top + (r.Height() - height) / 2;
        legend.bottom = legend.top + height;
    }
    return legend;
}

struct SectorTexts {
    std::string label, value, percent;
};

// k counts from 1 and share is a percentage. The value text reads the chart again because
// SectorValues may have clamped or scaled its copy.
SectorTexts TextsOf(PieChart& chart, std::int64_t k, double share, int decimals, char separator) {
    SectorTexts t;
    if (chart.showLabel) t.label = chart.CategoryLabel(k);
    if (chart.showValue) {
        t.value = FormatValueForRange(chart.GetValue(1, k), chart.data.DataMax(),
                                      chart.data.DataMin(), separator);
    }
    if (chart.showPercent) t.percent = FormatPercent(share, decimals, separator);
    return t;
}

// The texts a sector shows, top to bottom: label, value, percentage.
std::vector<const std::string*> Shown(const PieChart& chart, const SectorTexts& t) {
    // The pointers lead into t, so the result is usable only while t lives. The flags decide what
    // is listed, so a chosen but empty text still counts.
    std::vector<const std::string*> shown;
    if (chart.showLabel) shown.push_back(&t.label);
    if (chart.showValue) shown.push_back(&t.value);
    if (chart.showPercent) shown.push_back(&t.percent);
    return shown;
}

bool ShowsTexts(const PieChart& chart) {
    return chart.showLabel || chart.showValue || chart.showPercent;
}

// Shrinks r around its centre so that every sector's texts fit beside the pie. Oversized texts
// leave an empty box at the centre instead of a negative or infinite one.
void FitTexts(PieChart& chart, Canvas& canvas, Rect& r, double total, int decimals,
              char separator) {
    const std::int32_t hw = r.Width() / 2;
    const std::int32_t hh = r.Height() / 2;
    double rx = hw;
    double ry = hh;
    canvas.SetFont(chart.labelFont);
    const std::vector<double> values = SectorValues(chart);
    // Percentage not yet used up by earlier sectors.
    double p = 100;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double share = std::fabs(values[i]) * 100 / total;
        const double m = MidAngle(chart.startAngle, p, share);
        p -= share;
        const SectorTexts t =
            TextsOf(chart, static_cast<std::int64_t>(i) + 1, share, decimals, separator);
        // The texts are stacked, so the block is as wide as the widest one and as high as all of
        // them together.
        std::int32_t w = 0, h = 0;
        for (const std::string* text : Shown(chart, t)) {
            const Size size = MeasureText(canvas, *text, chart.unit);
            w = std::max(w, size.cx);
            h += size.cy;
        }
        const double c = std::fabs(std::cos(m));
        const double sn = std::fabs(std::sin(m));
        const double gap = kChartStyle.pieTextGap;
        // A rim point lies c * rx from the centre across, and the gap and text must still fit
        // within hw. With hw 200, w 40 and gap 10, a sector at three o'clock (c = 1) limits rx to
        // 150, while one at 60 degrees (c = 0.5) would allow 300 and changes nothing.
        rx = std::min(rx, c == 0.0 ? hw - w - gap : (hw - w - gap) / c);
        ry = std::min(ry, c == 0.0 ? hh - h - gap : (hh - h - gap) / sn);
    }
    // std::clamp needs a low bound no greater than the high one, hence the max for a negative hw.
    // It would also let a NaN through, so that becomes 0 first.
    rx = std::clamp(std::isnan(rx) ? 0.0 : rx, 0.0, static_cast<double>(std::max(hw, 0)));
    ry = std::clamp(std::isnan(ry) ? 0.0 : ry, 0.0, static_cast<double>(std::max(hh, 0)));
    // The top has to move first because the bottom is measured from it. With a top of 0, hh 100
    // and ry 70, the box runs from 30 to 170.
    r.top += hh - Trunc(ry);
    r.bottom = r.top + 2 * Trunc(ry);
    r.left += hw - Trunc(rx);
    r.right = r.left + 2 * Trunc(rx);
}

// Both sides shrink around the centre to the shorter one. An odd difference is halved downwards,
// so 300 by 201 becomes 202 by 201. A negative side counts as 0: a height of -10 gives dy -5 and
// ends up empty.
Rect CentredSquare(Rect r) {
    const std::int32_t s = std::max(std::min(r.Height(), r.Width()), 0);
    const std::int32_t dy = (r.Height() - s) / 2;
    const std::int32_t dx = (r.Width() - s) / 2;
    return Rect{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

}  // namespace

PieLayout LayoutPieChart(PieChart& chart, Canvas& canvas, double total, int decimals,
                         char separator) {
    PieLayout layout;
    Rect r = canvas.DrawingRect();
    layout.titleBox = PlaceTitle(chart, canvas, r);
    layout.legendBox = PlaceLegend(chart, canvas, r);
    // Kept before FitTexts shrinks r: the texts may run out to the edges of this larger area.
    layout.labelArea = r;
    // A zero total has no shares to divide out, so the pie then gets the whole area.
    if (ShowsTexts(chart) && total != 0.0) FitTexts(chart, canvas, r, total, decimals, separator);
    layout.pieBox = CentredSquare(r);
    return layout;
}

namespace {

// Draws the texts top to bottom from box.top (downward) or bottom to top from box.bottom.
void StackTexts(Chart& chart, Canvas& canvas, Rect box, bool upward, bool leftAligned,
                const std::vector<const std::string*>& texts) {
    // The anchor is the corner of the box next to the pie, so the stack grows away from it.
    const int code = upward ? (leftAligned ? kAnchorBottomLeft : kAnchorBottomRight)
                            : (leftAligned ? kAnchorTopLeft : kAnchorTopRight);
    for (const std::string* text : texts) {
        DrawTextInBox(canvas, *text, box, code, false, chart.unit);
        // Measured with the font the caller has set; the next text starts where this one ends.
        const std::int32_t h = MeasureText(canvas, *text, chart.unit).cy;
        if (upward) {
            box.bottom -= h;
        } else {
            box.top += h;
        }
    }
}

}  // namespace

namespace {

// Where the texts of a sector start: a gap out from the drawn shape along its mid angle m.
class TextRing {
public:
    TextRing(PieChart& chart, const PieLayout& layout) : chart_(chart) {
        const Rect& box = layout.pieBox;
        const Rect& area = layout.labelArea;
        const double gap = kChartStyle.pieTextGap;
        if (chart.Type() == kTypePie3D) {
            // Pull-outs are not drawn on a 3D pie, and its rim hangs below the top face: the
            // texts go round the top face's ellipse, lowered by the rim in the lower half.
            solid_ = true;
            depth_ = std::max(Trunc(chart.current.relief * chart.unit), 0);
            // A rim deeper than the box leaves a flat face at box.top instead of a negative
            // height.
            const std::int32_t faceBottom = std::max(box.bottom - depth_, box.top);
            rx_ = box.Width() / 2.0 + gap;
            ry_ = (faceBottom - box.top) / 2.0 + gap;
            cx_ = box.left + box.Width() / 2.0;
            cy_ = box.top + (faceBottom - box.top) / 2.0;
            return;
        }
        // The radius is reduced by the largest pull-out, and At adds each sector's own back. With
        // a box 200 wide, gap 10, unit 1 and a largest pull-out of 30, the ring is 80: an unpulled
        // sector's texts sit at 80, the furthest pulled one's at 110.
        rx_ = (box.Width() / 2 + gap) - chart.unit * MaxPullOut(chart);
        usePulls_ = rx_ >= 0;
        // Pull-outs larger than the ring would turn it inside out, so they are ignored for the
        // texts and the full radius is used.
        if (!usePulls_) rx_ = box.Width() / 2 + gap;
        ry_ = rx_;
        cx_ = area.left + area.Width() / 2;
        cy_ = area.top + area.Height() / 2;
    }

    // k is the category, counted from 1, and m its angle from MidAngle. Screen y grows downwards,
    // hence the minus before the sine.
    Point At(std::int64_t k, double m) const {
        const double pull = usePulls_ ? chart_.unit * chart_.GetPullOut(k) : 0.0;
        const double drop = solid_ && !(std::sin(m) > 0) ? depth_ : 0;
        if (!solid_) {
            // The flat pie's rule, truncated around the label area's whole centre.
            const std::int32_t cx = Trunc(cx_), cy = Trunc(cy_);
            // The sum is made in 64 bits and then clamped, so a huge pull-out cannot overflow the
            // coordinate.
            return Point{
                Clamp32(cx + static_cast<std::int64_t>(Trunc(std::cos(m) * (rx_ + pull)))),
                Clamp32(cy + static_cast<std::int64_t>(Trunc(-std::sin(m) * (ry_ + pull))))};
        }
        return Point{Trunc(cx_ + std::cos(m) * rx_), Trunc(cy_ - std::sin(m) * ry_ + drop)};
    }

private:
    PieChart& chart_;
    bool solid_ = false;
    bool usePulls_ = false;
    std::int32_t depth_ = 0;
    // Radii with the text gap included, and the centre they are measured from.
    double rx_ = 0, ry_ = 0, cx_ = 0, cy_ = 0;
};

}  // namespace

void DrawSectorTexts(PieChart& chart, Canvas& canvas, const PieLayout& layout, double total,
                     int decimals, char separator) {
    if (total == 0.0) return;
    const Rect& area = layout.labelArea;
    const TextRing ring(chart, layout);
    // The font has to be set before the loop, because both measuring and drawing use it.
    UseTextStyle(canvas, chart.labelFont, chart.labelColor);
    const std::vector<double> values = SectorValues(chart);
    // With more sectors than the rim has pixels, most texts would be written over one another
    // (every empty sector's in one place): then a sector's texts are written only where their
    // place is clear of the last ones written, by those texts' width across and height down.
    const bool many = static_cast<std::int64_t>(values.size()) > kManyShapes;
    bool written = false;
    Point last{};
    Size lastSize{};
    double p = 100;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::int64_t k = static_cast<std::int64_t>(i) + 1;
        const double share = std::fabs(values[i]) * 100 / total;
        const double m = MidAngle(chart.startAngle, p, share);
        // Done before the skip below, so a sector without texts still moves the following ones on.
        p -= share;
        const Point at = ring.At(k, m);
        // Both distances have to be within the last block to skip. After a 40 by 32 block at (100,
        // 50), texts at (130, 70) are left out and texts at (145, 50) are written.
        if (many && written && std::abs(at.x - last.x) <= lastSize.cx &&
            std::abs(at.y - last.y) <= lastSize.cy)
            continue;
        written = true;
        last = at;
        const SectorTexts t = TextsOf(chart, k, share, decimals, separator);
        std::vector<const std::string*> shown = Shown(chart, t);
        if (many) {
            lastSize = Size{0, 0};
            for (const std::string* text : shown) {
                const Size size = MeasureText(canvas, *text, chart.unit);
                lastSize.cx = std::max(lastSize.cx, size.cx);
                lastSize.cy += size.cy;
            }
        }
        const bool right = std::cos(m) > 0;
        const bool upper = std::sin(m) > 0;
        // The box has one corner at the ring point and reaches from there to the label area's
        // edges, away from the pie.
        Rect box{right ? at.x : area.left, upper ? area.top : at.y, right ? area.right : at.x,
                 upper ? at.y : area.bottom};
        // Upper texts are stacked from the bottom up, so the list is turned round to keep the
        // label on top.
        if (upper) std::reverse(shown.begin(), shown.end());
        StackTexts(chart, canvas, box, upper, right, shown);
    }
}

}  // namespace kv::chart
