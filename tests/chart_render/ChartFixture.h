// Charts built in memory and drawn on a RecordingCanvas of the usual 640 x 480 destination.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

// Everything that is not text, and every text's anchor, lies in the drawing rectangle.
inline void ExpectWithin(const RecordingCanvas& canvas, const Rect& r, const std::string& what) {
    auto inside = [&](Point p) {
        return p.x >= r.left - 1 && p.x <= r.right + 1 && p.y >= r.top - 1 && p.y <= r.bottom + 1;
    };
    int outside = 0;
    for (const CanvasOp& op : canvas.Ops()) {
        if (op.kind == CanvasOp::Kind::ClipTo || op.kind == CanvasOp::Kind::Unclip) continue;
        bool in = true;
        for (Point p : op.points) in = in && inside(p);
        if (op.kind == CanvasOp::Kind::Rectangle || op.kind == CanvasOp::Kind::Ellipse ||
            op.kind == CanvasOp::Kind::Pie || op.kind == CanvasOp::Kind::Arc) {
            in = in && inside({op.rect.left, op.rect.top}) &&
                 inside({op.rect.right, op.rect.bottom});
        }
        if (!in && ++outside <= 3) {
            ADD_FAILURE() << what << ": op " << static_cast<int>(op.kind) << " '" << op.text
                          << "' at " << (op.points.empty() ? op.rect.left : op.points[0].x) << ","
                          << (op.points.empty() ? op.rect.top : op.points[0].y);
        }
    }
}

}  // namespace kv::chart
