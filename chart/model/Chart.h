// The chart class tree. Virtual operations are declared in their fixed slot order. The model
// (chart/model) defines the destructor, Refresh and the data operations (slots 0, 1, 3 to 12); the
// drawing operations (Draw, DrawLegend, DrawLegendKey and everything the subclasses add) are
// defined by the renderers in chart/render.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chart/model/ChartData.h"
#include "chart/model/DisplaySettings.h"
#include "chart/model/Geometry.h"
#include "chart/model/Handles.h"
#include "chart/model/MenuNode.h"
#include "chart/model/Messages.h"
#include "framework/Messages.h"

namespace kv::chart {

class Canvas;        // the drawing surface (chart/render)
struct AxisFrame;    // one scaling pass's result (chart/render)
struct ChartModule;  // the module object's chart part (chart/model/Registry.h)

// Chart type numbers of grCreate and grType; any other number makes a line chart.
enum ChartType : std::int32_t {
    kTypePie = 0,
    kTypeColumn = 1,
    kTypeCurve = 2,
    kTypePie3D = 3,
    kTypeColumn3D = 4,
    kTypeScatter = 5,
};

// Same value as the pie's angle arithmetic has always used (not 2π to full precision): start
// angles round-trip through it exactly as the host's programs expect.
constexpr double kFullTurn = 6.28318530718;

class Chart {
public:
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    // Slot 0. Releases what the members own; does not detach (the registry detaches first).
    virtual ~Chart();
    // Slot 1. Applies pending settings and shows the chart at its destination (Output.h).
    virtual void Refresh();
    // Slot 2. Draws the whole chart on the canvas, inside canvas.DrawingRect(); numbers are
    // written with separator, read once by whoever starts the drawing.
    virtual void Draw(Canvas& canvas, char separator) = 0;
    // Slots 3 to 6: pie charts only; the axis charts ignore them and answer 0.
    virtual void SetStartAngle(std::int32_t degrees) = 0;
    virtual std::int32_t GetStartAngle() const = 0;
    virtual void SetPullOut(std::int64_t sector, std::int32_t amount) = 0;
    virtual std::int32_t GetPullOut(std::int64_t sector) const = 0;
    // Slots 7, 8: data store operations; a refusal sets errorCode 4.
    virtual bool SetSeriesLabel(std::int64_t series, const char* text);
    virtual bool SetSeriesColor(std::int64_t series, Color color);
    // Slots 9 to 12: the data ranges the scaling reads.
    virtual double XMaximum() const;
    virtual double XMinimum() const;
    virtual double DataMaximum() const;
    virtual double DataMinimum() const;
    // Slots 13, 14 (chart/render).
    virtual void DrawLegend(Canvas& canvas, const Rect& legendBox);
    virtual void DrawLegendKey(Canvas& canvas, std::int32_t series, const Rect& keyBox);

    // Settings operations: they write `pending` and MarkChanged unless said otherwise.
    void MarkChanged();
    void SetDestination(Handle handle, std::int32_t kind, Handle control, const char* name);
    void SetTitle(const char* text);
    void SetTitlePosition(std::int32_t position);
    void SetLegendPosition(std::int32_t position);
    void SetLabelFlag(std::int32_t which, std::int32_t value);
    void SetWindowRect(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom);
    void SetHorizontalGrid(std::int32_t flag);  // also the check mark of item 4010
    void SetVerticalGrid(std::int32_t flag);    // also the check mark of item 4020
    void SetXAxisTitle(const char* text);
    void SetYAxisTitle(const char* text);
    void SetXGraduation(double step);
    void SetYGraduation(double step);
    void SetXStart(double start);
    void SetRange(double a, double b, std::int32_t mode);
    void SetColumnSpacing(std::int32_t spacing);
    void SetRelief(std::int32_t depth);
    void SetPointSize(std::int32_t size);
    void SetLinkPoints(std::int32_t flag);
    void SetMenuEnabled(std::int32_t flag);  // no MarkChanged
    void SetTitleFont(const FontDescription& font);
    void SetAxisTitleFont(const FontDescription& font);
    void SetLegendFont(const FontDescription& font);
    void SetLabelFont(const FontDescription& font);
    void SetTitleColor(Color color);
    void SetAxisTitleColor(Color color);
    void SetLegendColor(Color color);
    void SetLabelColor(Color color);

    // Data operations (refusals set errorCode 4).
    void AppendValue(std::int64_t series, double value);
    void SetValue(std::int64_t series, std::int64_t category, double value);
    double GetValue(std::int64_t series, std::int64_t category) const;
    void DeleteSeries(std::int64_t series);
    void DeleteAllSeries();
    void SetCategoryLabel(std::int64_t category, const char* text);
    const char* SeriesLabel(std::int64_t series) const { return data.SeriesLabel(series); }
    const char* CategoryLabel(std::int64_t category) const { return data.CategoryLabel(category); }
    Color SeriesColor(std::int64_t series) { return data.SeriesColor(series); }

    // Fills englishMenu and frenchMenu with the popup menu's texts in each language.
    void InitMenus();

    // The type number this object was made for (a curve for numbers outside 0 to 5).
    std::int32_t Type() const { return type_; }

    Handle instance = 0;
    ChartModule* module = nullptr;
    std::string name;  // in capitals
    DisplaySettings current;
    DisplaySettings pending;
    std::int32_t settingsChanged = 0;
    ChartData data;
    std::int32_t showValue = 0;
    std::int32_t showPercent = 0;
    std::int32_t showLabel = 0;
    std::int32_t errorCode = kErrorNone;
    FontDescription legendFont;
    FontDescription labelFont;
    FontDescription axisTitleFont;
    FontDescription titleFont;
    Color legendColor = 0;
    Color labelColor = 0;
    Color axisTitleColor = 0;
    Color titleColor = 0;
    double unit = 1.0;
    // Drawn through the smooth canvas in the window, the control and the BMP (grSmooth).
    std::int32_t smooth = 0;
    kv::Language language = kv::Language::French;  // which menu is shown
    std::int32_t menuEnabled = 1;
    MenuNode frenchMenu;
    MenuNode englishMenu;

protected:
    explicit Chart(std::int32_t type);

private:
    std::int32_t type_;
};

class AxisChart : public Chart {
public:
    void SetStartAngle(std::int32_t degrees) override;
    std::int32_t GetStartAngle() const override;
    void SetPullOut(std::int64_t sector, std::int32_t amount) override;
    std::int32_t GetPullOut(std::int64_t sector) const override;

    // Drawing and scaling operations of the axis charts (chart/render).
    virtual void DrawCategoryLabel(Canvas& canvas, std::int32_t category, const Rect& box,
                                   std::int32_t plotTop, std::int32_t plotBottom,
                                   bool labelsHorizontal);
    virtual void ComputeScales(Rect& plot, std::int32_t first, std::int32_t last, double yAxisMin,
                               double yAxisMax, double& xScale, double& yScale);
    virtual std::int32_t FirstX();
    virtual std::int32_t LastX();
    virtual void DrawAxes(Canvas& canvas, const AxisFrame& frame);

protected:
    using Chart::Chart;
};

class LineChart : public AxisChart {
public:
    explicit LineChart(std::int32_t type = kTypeCurve) : AxisChart(type) {}
    void Draw(Canvas& canvas, char separator) override;
    virtual void DrawXLabel(Canvas& canvas, const AxisFrame& frame, std::int32_t x,
                            const Rect& box);
};

class ScatterChart : public LineChart {
public:
    ScatterChart() : LineChart(kTypeScatter) {}
    // Scatter series n lives in store series 2n - 1 (X) and 2n (Y); these act on 2n - 1.
    bool SetSeriesLabel(std::int64_t series, const char* text) override;
    bool SetSeriesColor(std::int64_t series, Color color) override;
    double XMaximum() const override;
    double XMinimum() const override;
    double DataMaximum() const override;
    double DataMinimum() const override;
    void Draw(Canvas& canvas, char separator) override;
    void DrawLegend(Canvas& canvas, const Rect& legendBox) override;
    void DrawCategoryLabel(Canvas& canvas, std::int32_t category, const Rect& box,
                           std::int32_t plotTop, std::int32_t plotBottom,
                           bool labelsHorizontal) override;
    std::int32_t FirstX() override;
};

class ColumnChart : public AxisChart {
public:
    ColumnChart() : AxisChart(kTypeColumn) {}
    void Draw(Canvas& canvas, char separator) override;
    void DrawLegendKey(Canvas& canvas, std::int32_t series, const Rect& keyBox) override;
    void DrawCategoryLabel(Canvas& canvas, std::int32_t category, const Rect& box,
                           std::int32_t plotTop, std::int32_t plotBottom,
                           bool labelsHorizontal) override;
    void ComputeScales(Rect& plot, std::int32_t first, std::int32_t last, double yAxisMin,
                       double yAxisMax, double& xScale, double& yScale) override;

    // Used by the drawing; not set at construction (0 here).
    std::int32_t spacingInUse = 0;
    std::int32_t columnWidth = 0;

protected:
    explicit ColumnChart(std::int32_t type) : AxisChart(type) {}
};

class Column3DChart : public ColumnChart {
public:
    Column3DChart() : ColumnChart(kTypeColumn3D) { columnWidth = 0; }
    void Draw(Canvas& canvas, char separator) override;
    void DrawCategoryLabel(Canvas& canvas, std::int32_t category, const Rect& box,
                           std::int32_t plotTop, std::int32_t plotBottom,
                           bool labelsHorizontal) override;
    virtual void DrawValueWall(Canvas& canvas, const AxisFrame& frame, char separator);
    virtual void DrawBackFrame(Canvas& canvas, const AxisFrame& frame);

    std::int32_t depthInUse = 10;
    std::int32_t pass = 0;
};

class PieChart : public Chart {
public:
    PieChart() : Chart(kTypePie) {}
    void Refresh() override;  // takes pendingPullOuts first
    void Draw(Canvas& canvas, char separator) override;
    void SetStartAngle(std::int32_t degrees) override;
    std::int32_t GetStartAngle() const override;
    void SetPullOut(std::int64_t sector, std::int32_t amount) override;
    std::int32_t GetPullOut(std::int64_t sector) const override;
    void DrawLegend(Canvas& canvas, const Rect& legendBox) override;
    virtual void DrawPie(Canvas& canvas, const Rect& pieBox, double total);

    double startAngle = 0.0;  // radians
    DynArray<std::int32_t> pullOuts;
    DynArray<std::int32_t> pendingPullOuts;

protected:
    explicit PieChart(std::int32_t type) : Chart(type) {}
};

class Pie3DChart : public PieChart {
public:
    Pie3DChart() : PieChart(kTypePie3D) {}
    void DrawPie(Canvas& canvas, const Rect& pieBox, double total) override;
};

// A new, unattached chart object of the class for the type (a line chart for unknown numbers).
std::unique_ptr<Chart> MakeChart(std::int32_t type);

}  // namespace kv::chart
