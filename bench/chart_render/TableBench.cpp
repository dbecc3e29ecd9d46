// Large tables on every destination (issue 36): a seed script (tests/chart_destinations/big-tables)
// fills a chart through the host stand-in; the chart is then drawn once on each destination, as
// GDI draws it, and each drawing's time and the memory it added are printed. The seed's own
// destination and drawing lines are left out: the bench draws on every destination itself, and
// again after each grType line of the seed (each type in turn).
//
// One line per drawing:
//   <seed> <type> <destination> <milliseconds> ms +<megabytes> MB [what was wrong]
// and one line for the seed's commands: how many failed, and with which message.
// The memory added is the highest working set seen during the drawing (read every millisecond)
// less the working set before it.
//
// Usage: chart_table_bench SEED.kvs [wmf,window,bmp,control,printer]
// Run by table.sh beside this file (one process per seed, each under a time limit).
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chart/model/Commands.h"
#include "chart/model/Registry.h"
#include "chart/output/win32/Export.h"
#include "framework/Component.h"
#include "host/Host.h"
#include "platform/win32/KvWindows.h"

// After <windows.h>, which it needs.
#include <psapi.h>

using namespace kv::chart;

namespace {

std::int32_t KV_STDCALL ChartEntry(std::int16_t request, std::uintptr_t value, void* block) {
    return kv::Commande(kChartComponent, request, value, block);
}

// The process's resident size (working set), in bytes.
double WorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<double>(counters.WorkingSetSize);
}

// The highest working set seen while it runs, read every millisecond on a thread of its own: the
// peak counter of Windows cannot be reset between drawings (and Wine's /proc/self is not this
// process through the Z: drive), and a drawing's memory lives as long as the drawing.
class PeakSampler {
public:
    PeakSampler() : base_(WorkingSet()), peak_(base_) {
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                const double now = WorkingSet();
                if (now > peak_.load()) peak_.store(now);
                Sleep(1);
            }
        });
    }
    // Megabytes above the size at the start.
    double Stop() {
        stop_.store(true);
        thread_.join();
        const double now = WorkingSet();
        const double peak = now > peak_.load() ? now : peak_.load();
        return peak > base_ ? (peak - base_) / 1048576 : 0;
    }

private:
    double base_;
    std::atomic<double> peak_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A placeable metafile whose size field is the file's: written whole.
std::string MetafileProblem(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return "no metafile";
    const auto size = static_cast<std::uint64_t>(file.tellg());
    if (size < 22 + 18) return "metafile of " + std::to_string(size) + " bytes";
    unsigned char header[22 + 18];
    file.seekg(0);
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const std::uint32_t words = header[22 + 6] | header[22 + 7] << 8 | header[22 + 8] << 16 |
                                static_cast<std::uint32_t>(header[22 + 9]) << 24;
    if (std::uint64_t{words} * 2 + 22 != size) return "metafile cut short";
    return "";
}

class Bench {
public:
    explicit Bench(std::string seed) : seed_(std::move(seed)) {}

    bool Start() {
        if (!host_.Attach(ChartEntry, kv::ComponentInstance(kChartComponent))) return false;
        host_.SetLanguage(true);
        return true;
    }

    void Run(const std::string& line) {
        host_.RunLine(line);
        Pump();
    }

    // The seed's lines up to its first drawing; then the grType lines, each followed by the
    // destinations.
    void RunSeed(const std::vector<std::string>& destinations) {
        std::ifstream in(seed_);
        std::vector<std::string> retypes;
        std::string line;
        const double start = Now();
        while (std::getline(in, line)) {
            if (line.rfind("grType", 0) == 0) {
                retypes.push_back(line);
            } else if (line.rfind("grDestination", 0) != 0 && line.rfind("grDraw", 0) != 0 &&
                       retypes.empty()) {
                host_.RunLine(line);
            }
        }
        Report("commands", Now() - start);
        DrawEverywhere("made", destinations);
        for (const std::string& retype : retypes) {
            const int failures = host_.CommandFailures();
            const double t0 = Now();
            Run(retype);
            const double ms = Now() - t0;
            const std::string type = retype.substr(retype.find_last_of(' ') + 1);
            std::printf("%s %s grType %.1f ms%s\n", Name().c_str(), type.c_str(), ms,
                        host_.CommandFailures() > failures ? " (refused)" : "");
            DrawEverywhere(type, destinations);
        }
        std::fflush(stdout);
    }

private:
    std::string Name() const { return seed_.substr(seed_.find_last_of("/\\") + 1); }

    void Report(const char* what, double ms) {
        // The messages the failures printed, once each.
        std::istringstream log(log_.str());
        std::string line, messages;
        while (std::getline(log, line)) {
            const std::size_t quote = line.find('"');
            if (line.rfind("error", 0) != 0 || quote == std::string::npos) continue;
            const std::string message = line.substr(quote);
            if (messages.find(message) == std::string::npos)
                messages += (messages.empty() ? "" : ", ") + message;
        }
        std::printf("%s %s: %.1f ms, %d failed%s%s\n", Name().c_str(), what, ms,
                    host_.CommandFailures(), messages.empty() ? "" : " with ", messages.c_str());
    }

    Chart* TheChart() {
        auto* module = static_cast<ChartModule*>(static_cast<kv::ModuleCore*>(host_.Module()));
        return module != nullptr ? FindChartByName(*module, "big") : nullptr;
    }

    void DrawEverywhere(const std::string& type, const std::vector<std::string>& destinations) {
        for (const std::string& d : destinations) {
            Chart* chart = TheChart();
            if (chart == nullptr) return;
            std::string problem;
            PeakSampler sampler;
            const double t0 = Now();
            if (d == "wmf") {
                DeleteFileA("big.wmf");
                Run("grDestinationWMF \"big\", \"big.wmf\"");
                Run("grDraw \"big\"");
            } else if (d == "window") {
                Run("grWndSize \"big\", 0, 0, 660, 500");
                Run("grDestinationWnd \"big\", 0, \"KV553GRF big\"");
                Run("grDraw \"big\"");
            } else if (d == "bmp") {
                ExportBitmap(*chart, "big.bmp");
            } else if (d == "control") {
                Run("control 640 480");
                Run("grDestinationControl \"big\", 0");
                Run("grDraw \"big\"");
            } else if (d == "printer") {
                HDC printer = DefaultPrinterDC();
                if (printer == nullptr) {
                    sampler.Stop();
                    std::printf("%s %s printer: no printer here\n", Name().c_str(), type.c_str());
                    continue;
                }
                PrintChart(*chart, 0, 0, 0, 0, printer);
                DeleteDC(printer);
            }
            const double ms = Now() - t0;
            const double added = sampler.Stop();
            if (d == "wmf") problem = MetafileProblem("big.wmf");
            std::printf("%s %s %s %.1f ms +%.1f MB%s%s\n", Name().c_str(), type.c_str(), d.c_str(),
                        ms, added, problem.empty() ? "" : " ", problem.c_str());
            std::fflush(stdout);
            Pump();
        }
    }

    std::string seed_;
    std::ostringstream log_;
    kvhost::Host host_{log_};
};

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream in(list);
    std::string part;
    while (std::getline(in, part, ',')) parts.push_back(part);
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: chart_table_bench SEED.kvs [wmf,window,bmp,control,printer]\n");
        return 2;
    }
    Bench bench(argv[1]);
    if (!bench.Start()) return 1;
    bench.RunSeed(Split(argc > 2 ? argv[2] : "wmf,window,bmp,control,printer"));
    return 0;
}
