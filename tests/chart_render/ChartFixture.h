// Charts built in memory and drawn on a RecordingCanvas of the usual 640 x 480 destination.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chart/model/Chart.h"
#include "chart/render/RecordingCanvas.h"

namespace kv::chart {

inline const Rect kScreen{1, 1, 639, 479};

inline std::unique_ptr<Chart> ChartWith(std::int32_t type,
                                        const std::vector<std::vector<double>>& series) {
    std::unique_ptr<Chart> chart = MakeChart(type);
    for (std::size_t s = 0; s < series.size(); ++s) {
        for (std::size_t k = 0; k < series[s].size(); ++k) {
            chart->SetValue(static_cast<std::int64_t>(s + 1), static_cast<std::int64_t>(k + 1),
                            series[s][k]);
        }
    }
    return chart;
}

inline bool IsGrey(const CanvasOp& op) {
    return op.pen.color == Rgb(150, 150, 150);
}

// Lines drawn, as (from, to) with the pen they were drawn in.
inline std::vector<CanvasOp> Lines(const RecordingCanvas& canvas) {
    return canvas.OpsOf(CanvasOp::Kind::LineTo);
}

}  // namespace kv::chart
