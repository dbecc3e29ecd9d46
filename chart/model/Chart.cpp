/*
 * Keeps a chart's display settings in two copies and its data in one. The display setters write
 * pending and raise settingsChanged; Refresh later copies pending to current and has the
 * destination show the chart, so a batch of setter calls costs one re-attachment. Fonts, colours,
 * label flags and data skip this staging and are written straight to the chart. A refused call
 * records a code in errorCode, which nothing here clears, so a later success does not hide an
 * earlier failure.
 */
#include "chart/model/Chart.h"

#include <cmath>
#include <cstdlib>

#include "chart/model/Font.h"
#include "chart/model/Output.h"

namespace kv::chart {

namespace {

std::int32_t Magnitude(std::int32_t n) {
    // |INT32_MIN| does not fit: keep the largest magnitude that does.
    return n == INT32_MIN ? INT32_MAX : std::abs(n);
}

}  // namespace

Chart::Chart(std::int32_t type) : type_(type) {
    legendFont = DefaultFont(14);
    labelFont = DefaultFont(14);
    axisTitleFont = DefaultFont(16);
    titleFont = DefaultFont(18);
}

Chart::~Chart() {
    module = nullptr;
}

void Chart::Refresh() {
    if (settingsChanged) {
        // The order matters: DestinationOf reads current.targetKind, so the old destination must
        // be detached before current is overwritten, and Attach must follow to reach the new one.
        // A chart moved from a window to a printer is detached from the first and attached to the
        // second.
        DetachDestination(*this);
        current = pending;
        settingsChanged = 0;
        DestinationOf(*this).Attach(*this);
    }
    // Tested after the pending settings were taken over, so a chart without a usable kind keeps
    // its new settings and only the showing is refused.
    if (current.targetKind < kTargetWindow || current.targetKind > kTargetPrinter) {
        errorCode = kErrorNoDestination;
        return;
    }
    DestinationOf(*this).Show(*this);
}

const Destination& DestinationOf(const Chart& chart) {
    return ChartOutput().DestinationOf(chart.current.targetKind);
}

void DetachDestination(Chart& chart) {
    DestinationOf(chart).Detach(chart);
}

void Chart::MarkChanged() {
    settingsChanged = 1;
    // For a chart already in a window, the window's present screen position replaces
    // pending.windowRect, so the next Refresh does not carry an outdated one. If the position
    // cannot be read, the stored one stays.
    if (current.targetKind == kTargetWindow && current.target != 0) {
        Rect rect;
        if (ChartOutput().WindowScreenRect(current.target, rect)) pending.windowRect = rect;
    }
}

bool Chart::SetSeriesLabel(std::int64_t series, const char* text) {
    if (data.SetSeriesLabel(series, text)) return true;
    errorCode = kErrorDataOverflow;
    return false;
}

bool Chart::SetSeriesColor(std::int64_t series, Color color) {
    if (data.SetSeriesColor(series, color)) return true;
    errorCode = kErrorDataOverflow;
    return false;
}

// One unit of X per category: 12 categories give the range 0 to 12. The scatter chart overrides
// both ends, since its X values are data.
double Chart::XMaximum() const {
    return data.CategoryCount();
}

double Chart::XMinimum() const {
    return 0.0;
}

double Chart::DataMaximum() const {
    return data.DataMax();
}

double Chart::DataMinimum() const {
    return data.DataMin();
}

void Chart::SetDestination(Handle handle, std::int32_t kind, Handle control, const char* name) {
    if (kind < kTargetWindow || kind > kTargetFile) {
        errorCode = kErrorBadParameter;
        return;
    }
    if (kind == kTargetControl) {
        pending.targetControl = control;
        pending.targetName.Assign("");
    } else {
        pending.targetName.Assign(name);
    }
    pending.target = handle;
    pending.targetKind = kind;
    // Sets the flag directly instead of through MarkChanged, so the old window's position is not
    // read back into pending.windowRect.
    settingsChanged = 1;
}

void Chart::SetTitle(const char* text) {
    pending.title.Assign(text);
    // A non-empty title also moves itself to the top, so a host that wants kTitleBottom must call
    // SetTitlePosition after SetTitle. Null or empty text leaves the position alone.
    if (text && *text) pending.titlePosition = kTitleTop;
    MarkChanged();
}

void Chart::SetTitlePosition(std::int32_t position) {
    if (position < kTitleNone || position > kTitleBottom) {
        errorCode = kErrorBadParameter;
        return;
    }
    pending.titlePosition = position;
    MarkChanged();
}

void Chart::SetLegendPosition(std::int32_t position) {
    if (position < kLegendNone || position > kLegendLeft) {
        errorCode = kErrorBadParameter;
        return;
    }
    pending.legendPosition = position;
    MarkChanged();
}

void Chart::SetLabelFlag(std::int32_t which, std::int32_t value) {
    std::int32_t* flags[] = {&showValue, &showPercent, &showLabel};
    if (which < 0 || which > 2) {
        errorCode = kErrorBadParameter;
        return;
    }
    *flags[which] = value;
    MarkChanged();
}

void Chart::SetWindowRect(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom) {
    pending.windowRect = Rect{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                              static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
    MarkChanged();
}

void Chart::SetHorizontalGrid(std::int32_t flag) {
    // Both menus get the mark, whichever language is shown, so they agree after a language switch.
    // The menu state is reduced to 0 or 1, while pending keeps the flag as given.
    std::uint16_t state = flag ? 1 : 0;
    frenchMenu.SetItemState(kMenuHorizontalGrid, state);
    englishMenu.SetItemState(kMenuHorizontalGrid, state);
    pending.horizontalGrid = flag;
    MarkChanged();
}

void Chart::SetVerticalGrid(std::int32_t flag) {
    std::uint16_t state = flag ? 1 : 0;
    frenchMenu.SetItemState(kMenuVerticalGrid, state);
    englishMenu.SetItemState(kMenuVerticalGrid, state);
    pending.verticalGrid = flag;
    MarkChanged();
}

void Chart::SetXAxisTitle(const char* text) {
    pending.xAxisTitle.Assign(text);
    MarkChanged();
}

void Chart::SetYAxisTitle(const char* text) {
    pending.yAxisTitle.Assign(text);
    MarkChanged();
}

void Chart::SetXGraduation(double step) {
    pending.xGraduation = std::fabs(step);
    MarkChanged();
}

void Chart::SetYGraduation(double step) {
    pending.yGraduation = std::fabs(step);
    MarkChanged();
}

void Chart::SetXStart(double start) {
    pending.xMinSet = 1;
    pending.xMin = start;
    MarkChanged();
}

void Chart::SetRange(double a, double b, std::int32_t mode) {
    // Mode 0 sets the Y range and mode 1 the X range; another mode stores nothing but still marks
    // the chart as changed.
    if (mode == 0) {
        pending.yRangeSet = 1;
        pending.yMin = a;
        pending.yMax = b;
    } else if (mode == 1) {
        pending.xMinSet = 1;
        pending.xMaxSet = 1;
        pending.xMin = a;
        pending.xMax = b;
    }
    MarkChanged();
}

void Chart::SetColumnSpacing(std::int32_t spacing) {
    pending.columnSpacing = spacing;
    MarkChanged();
}

void Chart::SetRelief(std::int32_t depth) {
    pending.relief = Magnitude(depth);
    MarkChanged();
}

void Chart::SetPointSize(std::int32_t size) {
    // Clamped to 1 to 20: 25 becomes 20, 0 and -3 become 1, and 2 to 19 stay.
    pending.pointSize = size >= 20 ? 20 : (size < 2 ? 1 : size);
    MarkChanged();
}

void Chart::SetLinkPoints(std::int32_t flag) {
    pending.linkPoints = flag;
    MarkChanged();
}

void Chart::SetMenuEnabled(std::int32_t flag) {
    menuEnabled = flag;
}

void Chart::SetTitleFont(const FontDescription& font) {
    titleFont = font;
    MarkChanged();
}

void Chart::SetAxisTitleFont(const FontDescription& font) {
    axisTitleFont = font;
    MarkChanged();
}

void Chart::SetLegendFont(const FontDescription& font) {
    legendFont = font;
    MarkChanged();
}

void Chart::SetLabelFont(const FontDescription& font) {
    labelFont = font;
    MarkChanged();
}

void Chart::SetTitleColor(Color color) {
    titleColor = color;
    MarkChanged();
}

void Chart::SetAxisTitleColor(Color color) {
    axisTitleColor = color;
    MarkChanged();
}

void Chart::SetLegendColor(Color color) {
    legendColor = color;
    MarkChanged();
}

void Chart::SetLabelColor(Color color) {
    labelColor = color;
    MarkChanged();
}

// Values go straight into the store without MarkChanged, so the next Refresh shows them without
// detaching the chart, unless a setting changed too.
void Chart::AppendValue(std::int64_t series, double value) {
    if (!data.AppendValue(series, value)) errorCode = kErrorDataOverflow;
}

void Chart::SetValue(std::int64_t series, std::int64_t category, double value) {
    if (!data.SetValue(series, category, value)) errorCode = kErrorDataOverflow;
}

double Chart::GetValue(std::int64_t series, std::int64_t category) const {
    return data.GetValue(series, category);
}

void Chart::DeleteSeries(std::int64_t series) {
    if (!data.DeleteSeries(series)) errorCode = kErrorDataOverflow;
}

// Relies on each deletion lowering SeriesCount. It calls the store directly, so errorCode is left
// untouched.
void Chart::DeleteAllSeries() {
    while (data.SeriesCount() > 0) data.DeleteSeries(1);
}

void Chart::SetCategoryLabel(std::int64_t category, const char* text) {
    if (!data.SetCategoryLabel(category, text)) errorCode = kErrorDataOverflow;
}

}  // namespace kv::chart
