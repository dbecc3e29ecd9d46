// Smooth against GDI: every example chart redrawn into a 640 x 480 memory bitmap, as a repaint
// of its window does (erase, then the whole drawing), once by GDI and twice through cairo
// (grSmooth on): on the erased device, as the window and the BMP export draw, and on the
// device's kept picture, read back first, as a host control draws. Goal: a smooth redraw takes
// at most twice the GDI one. The three take turns batch by batch, so all meet the machine in the
// same state; each figure is the median of its batches. The last lines count the charts within
// the goal and name the largest ratios. Beside them, what reading the device back costs: the
// erase and the copies of its pixels into memory and back (GetDIBits and SetDIBitsToDevice of
// the whole bitmap).
//   chart_smooth_bench.exe examples/charts/*.kvs
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "chart/model/Chart.h"
#include "chart/model/Commands.h"
#include "chart/model/Registry.h"
#include "chart/output/win32/Destinations.h"
#include "framework/Component.h"
#include "host/Host.h"
#include "platform/win32/Dib.h"
#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

using namespace kv::chart;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const Rect kArea{1, 1, kWidth - 1, kHeight - 1};
constexpr int kBatches = 15;
constexpr int kRounds = 10;

std::int32_t KV_STDCALL ChartEntry(std::int16_t request, std::uintptr_t value, void* block) {
    return kv::Commande(kChartComponent, request, value, block);
}

double Now() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds per redraw of each workload, the median batch of each.
std::vector<double> Medians(const std::vector<std::function<void()>>& workloads) {
    for (const auto& work : workloads) work();  // fonts and caches
    std::vector<std::vector<double>> batches(workloads.size());
    for (int b = 0; b < kBatches; ++b) {
        for (std::size_t w = 0; w < workloads.size(); ++w) {
            const double start = Now();
            for (int i = 0; i < kRounds; ++i) workloads[w]();
            GdiFlush();
            batches[w].push_back((Now() - start) / kRounds);
        }
    }
    std::vector<double> medians;
    for (auto& times : batches) {
        std::nth_element(times.begin(), times.begin() + kBatches / 2, times.end());
        medians.push_back(times[kBatches / 2]);
    }
    return medians;
}

// The script's chart, made by its commands but for its destination and drawing.
Chart* MakeChart(kvhost::Host& host, const std::string& path) {
    std::ifstream in(path);
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.rfind("grDestination", 0) == 0 || line.rfind("grDraw", 0) == 0 ||
            line.rfind("grDessine", 0) == 0)
            continue;
        host.RunLine(line);
        const std::size_t quote = line.find('"');
        if (name.empty() && quote != std::string::npos && line.rfind("gr", 0) == 0)
            name = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
    }
    auto* module = static_cast<ChartModule*>(host.Module());
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return module != nullptr ? FindChartByName(*module, name.c_str()) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::ostringstream log;
    kvhost::Host host(log);
    if (!host.Attach(ChartEntry, kv::ComponentInstance(kChartComponent))) return 1;
    kv::platform::WindowDC screen(nullptr);
    kv::platform::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.get(), kWidth, kHeight));
    kv::platform::OwnedDC memory(CreateCompatibleDC(screen.get()));
    HGDIOBJ original = SelectObject(memory.get(), bitmap.get());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    BITMAPINFO info = kv::platform::Dib32Info(kWidth, kHeight);
    auto copies = [&] {
        PatBlt(memory.get(), 0, 0, kWidth, kHeight, WHITENESS);
        GetDIBits(memory.get(), bitmap.get(), 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS);
        SetDIBitsToDevice(memory.get(), 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, pixels.data(),
                          &info, DIB_RGB_COLORS);
    };
    std::printf("%-24s %10s %10s %8s %10s %8s %10s\n", "chart", "GDI ms", "smooth ms", "ratio",
                "kept ms", "ratio", "copies ms");
    struct Tally {
        int within = 0;
        double worst = 0.0;
        void Add(double ratio) {
            if (ratio <= 2.0) ++within;
            worst = std::max(worst, ratio);
        }
    } erased, kept;
    int charts = 0;
    for (int i = 1; i < argc; ++i) {
        Chart* chart = MakeChart(host, argv[i]);
        if (chart == nullptr) continue;
        auto redraw = [&](int smooth, Backdrop backdrop) {
            return [&, smooth, backdrop] {
                chart->smooth = smooth;
                PatBlt(memory.get(), 0, 0, kWidth, kHeight, WHITENESS);
                DrawOnDevice(*chart, memory.get(), kArea, SurfaceKind::Control, backdrop);
            };
        };
        const std::vector<double> ms =
            Medians({redraw(0, Backdrop::Kept), redraw(1, Backdrop::White),
                     redraw(1, Backdrop::Kept), copies});
        std::string name(argv[i]);
        name = name.substr(name.find_last_of("/\\") + 1);
        std::printf("%-24s %10.3f %10.3f %7.2fx %10.3f %7.2fx %10.3f\n", name.c_str(), ms[0], ms[1],
                    ms[1] / ms[0], ms[2], ms[2] / ms[0], ms[3]);
        ++charts;
        erased.Add(ms[1] / ms[0]);
        kept.Add(ms[2] / ms[0]);
    }
    std::printf("on the erased device (window, BMP): %d of %d charts within 2x; largest %.2fx\n",
                erased.within, charts, erased.worst);
    std::printf("on a kept picture (host control): %d of %d charts within 2x; largest %.2fx\n",
                kept.within, charts, kept.worst);
    SelectObject(memory.get(), original);
    return 0;
}
