// The chart as PNG, SVG and PDF files, always smooth.
#pragma once

#include <cstdint>
#include <string>

#include "chart/model/Output.h"

namespace kv::chart {

// Draws the chart into a file of the format (PNG, SVG or PDF) the size of `area`, the drawing
// rectangle of its present destination; a PNG has `scale` times the pixels. The file is written
// under a temporary name and renamed, so a failure leaves no part of it. Answers the chart error
// to report: the drawing's own (no data) or kErrorCannotWrite, else 0.
// The same picture's bytes, kept in memory; false when cairo could not make them. The chart's
// error code is left as the drawing set it.
bool RenderSmooth(Chart& chart, ChartFileFormat format, int scale, const Rect& area, char separator,
                  std::string& bytes);

std::int32_t WriteSmoothFile(Chart& chart, const std::string& path, ChartFileFormat format,
                             int scale, const Rect& area, char separator);

}  // namespace kv::chart
