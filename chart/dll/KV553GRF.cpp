// KV553GRF.dll: the host's entry point over the chart component's description. The command
// functions and the two window procedures live in kv_chart and are exported by KV553GRF.def.
#include "chart/model/Commands.h"
#include "framework/Component.h"

KV_DEFINE_DLL_COMMANDE(kv::chart::kChartComponent)

#ifndef _WIN32
#include "chart/output/posix/NativeOutput.h"

// No window, control or printer here: the chart leaves as PNG, SVG and PDF files.
const kv::chart::Output& kv::chart::ChartOutput() {
    return NativeOutput(false);
}
#endif
