// Points a chart's current destination at another surface (a metafile recorder, an off-screen
// bitmap, a printer) for one drawing, and puts the real one back on every path.
#pragma once

#include "chart/model/Chart.h"

namespace kv::chart {

class DestinationSwap {
public:
    DestinationSwap(Chart& chart, Handle target, std::int32_t kind)
        : chart_(chart), keptTarget_(chart.current.target), keptKind_(chart.current.targetKind) {
        chart.current.target = target;
        chart.current.targetKind = kind;
    }
    DestinationSwap(const DestinationSwap&) = delete;
    DestinationSwap& operator=(const DestinationSwap&) = delete;
    ~DestinationSwap() {
        chart_.current.target = keptTarget_;
        chart_.current.targetKind = keptKind_;
    }

private:
    Chart& chart_;
    Handle keptTarget_;
    std::int32_t keptKind_;
};

}  // namespace kv::chart
