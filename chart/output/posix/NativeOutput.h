// The native destination layer, in its two forms: the component's, where windows, controls and
// printers are not available, and the tests' stand-ins, which draw the window and the control on
// a counting canvas. ChartOutput() picks one: libKV553GRF.so the first; every other native
// program the second, through kv_chart's weak definition.
#pragma once

#include "chart/model/Output.h"

namespace kv::chart {

const Output& NativeOutput(bool drawsScreens);

}  // namespace kv::chart
