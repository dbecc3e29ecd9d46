// The chart's spacings and legend sizes in one table, as ImPlot keeps its paddings in ImPlotStyle:
// every margin the layout leaves and every legend measure has a name here. Values are in units
// (multiplied by the chart's unit, the output scale), except where said otherwise. The numbers
// are the ones the host's programs have always laid their charts out with: changing one moves
// every picture.
#pragma once

#include <cstdint>

#include "chart/render/Units.h"

namespace kv::chart {

struct ChartStyle {
    struct Size {
        double width;
        double height;
    };

    // Margins and paddings.
    double titleMargin = 10;           // between the title and the rest of the chart
    double plotTopMargin = 10;         // above the plot, inside the area left for it
    double labelPadding = 10;          // added to the widest category label, across and down
    double axisTitlePadding = 10;      // added to an axis title's height
    double valueLabelHalfHeight = 10;  // least half height of a graduation label's box
    double valueRoom = 20;             // above (and below) the plot for the bar values
    double valueTextPaddingX = 5;      // added to a bar value's text width
    double valueTextPaddingY = 16;     // added to a bar value's text height
    double tickLength = 3;             // graduation and category ticks
    double textPadding = 2;            // added to every measured text, across and down

    // Legends.
    double legendInset = 10;         // the legend's frame, in from its box on either side
    double legendKeySize = 10;       // a key's side; series keys sit inset by half of it
    int legendKeyCells = 3;          // series legends: the key column, in key sizes
    double legendKeyColumn = 30;     // the key column as the layout reserves it
    double legendTextIndent = 20;    // pie legends: from the key's left edge to the text
    double legendRowHeight = 20;     // least row height, and the row height of a centred legend
    double legendFitSlack = 5;       // device units a centred legend must leave free
    double pieLegendRowHeight = 25;  // pie legends on the right: row height when centred

    // Pies.
    // Device units, on every output: sector texts start this far out from the pie. A printed pie
    // has always kept its texts this close; scaled by the unit, they would move on every page.
    double pieTextGap = 10;

    // Column charts are drawn only in a drawing rectangle larger than these, both ways.
    Size leastColumnChart{80, 60};
    Size leastColumn3DChart{40, 15};
    double leastBarWidth = 5;  // device units: thinner bars lose the spacing between categories

    // Graduations: device units that an automatic step keeps between ticks at least.
    double leastTickSpacing = 20;
};

inline constexpr ChartStyle kChartStyle{};

// What a legend at the right or left takes beside its widest text: its inset, its key column and
// the text's indent, each rounded to the device on its own as the layout always has.
inline std::int32_t LegendReserve(double unit) {
    return Units(kChartStyle.legendKeyColumn, unit) + Units(kChartStyle.legendInset, unit) +
           Units(kChartStyle.legendTextIndent, unit);
}

}  // namespace kv::chart
