// Issue 36 on every destination, as GDI draws it: each seed script of big-tables/ (one value far
// out in the table on every type, the same after grType to every type in turn) and the long
// seeds make-long-seeds.sh writes (the same tables reached over one command per series) is run
// through the host stand-in. Every command either succeeds or fails with "Chart data overflow";
// every metafile the script draws is written whole; then the chart is drawn in a window of its
// own, in the host's control, exported as BMP and written as a metafile again, and (some of them)
// printed on the PDF printer. Nothing is timed here: bench/chart_render/table.sh times each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Checks.h"
#include "OutputFixture.h"
#include "chart/model/Commands.h"
#include "chart/output/win32/Export.h"
#include "framework/Component.h"
#include "host/Host.h"
#include "host/win32/Picture.h"

namespace kv::chart::test {
namespace {

std::int32_t KV_STDCALL ChartEntry(std::int16_t request, std::uintptr_t value, void* block) {
    return kv::Commande(kChartComponent, request, value, block);
}

// The .kvs files of a folder (Unix path), sorted.
std::vector<std::string> Seeds(const std::string& folder) {
    std::vector<std::string> seeds;
    WIN32_FIND_DATAA found;
    const std::string pattern = "Z:" + folder + "/*.kvs";
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return seeds;
    do {
        seeds.push_back("Z:" + folder + "/" + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

// A placeable metafile whose header's size is the file's own.
bool WrittenWhole(const std::string& path, std::string& why) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        why = "no file";
        return false;
    }
    const auto size = static_cast<std::uint64_t>(file.tellg());
    unsigned char header[22 + 18] = {};
    file.seekg(0);
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const std::uint32_t words = header[28] | header[29] << 8 | header[30] << 16 |
                                static_cast<std::uint32_t>(header[31]) << 24;
    if (size < sizeof header || std::uint64_t{words} * 2 + 22 != size) {
        why = "size " + std::to_string(size) + ", header says " + std::to_string(words * 2 + 22);
        return false;
    }
    return true;
}

// The seeds whose chart is also printed (each page costs the PDF printer seconds).
bool Printed(const std::string& seed) {
    return seed.find("one-65520x1-column3d") != std::string::npos ||
           seed.find("one-1x65520-curve") != std::string::npos ||
           seed.find("retype-65520x1") != std::string::npos ||
           seed.find("per-series-last") != std::string::npos;
}

class BigTables : public OutputTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.Attach(ChartEntry, kv::ComponentInstance(kChartComponent)));
        host_.SetLanguage(true);
        printer_ = DefaultPrinterDC();
    }
    void TearDown() override {
        host_.Unload();
        PumpMessages(20);
        if (printer_ == nullptr) return;
        DeleteDC(printer_);
        RunUnix("for i in $(seq 240); do [ -z \"$(lpstat -o)\" ] && break; sleep 0.5; done");
    }

    Chart* TheChart() {
        auto* m = static_cast<ChartModule*>(static_cast<kv::ModuleCore*>(host_.Module()));
        return m != nullptr ? FindChartByName(*m, "big") : nullptr;
    }

    // Runs the seed line by line, checking each metafile its drawings write.
    void RunSeed(const std::string& seed) {
        std::ifstream in(seed);
        ASSERT_TRUE(in.good()) << seed;
        std::string line;
        int draws = 0;
        while (std::getline(in, line)) {
            ASSERT_TRUE(host_.RunLine(line)) << seed << ": " << line;
            if (line.rfind("grDraw", 0) != 0) continue;
            ++draws;
            std::string why;
            EXPECT_TRUE(WrittenWhole("big.wmf", why))
                << seed << ", drawing " << draws << ": " << why;
        }
        // Every failure is the overflow (error 4; its text in both languages is checked by the
        // model's command tests, and this program holds no message texts), or the warning of a
        // drawing with no data (2) when every value was refused.
        std::istringstream log(log_.str());
        int others = 0;
        std::string first;
        while (std::getline(log, line)) {
            if (line.rfind("error", 0) != 0) continue;
            const bool overflow = line.find("number 4,") != std::string::npos;
            const bool noData =
                line.rfind("error grDraw:", 0) == 0 && line.find("number 2,") != std::string::npos;
            if (overflow || noData) continue;
            if (others++ == 0) first = line;
        }
        EXPECT_EQ(others, 0) << seed << ": " << first;
    }

    void DrawEverywhere(const std::string& seed) {
        Chart* chart = TheChart();
        ASSERT_NE(chart, nullptr) << seed;
        ASSERT_NE(ShowInWindow(*chart, "Big table"), nullptr) << seed;

        host_.RunLine("grDestinationControl \"big\", 0");
        host_.RunLine("grDraw \"big\"");
        PumpMessages(5);
        EXPECT_FALSE(
            kvhost::CaptureClient(reinterpret_cast<HWND>(host_.Control().WindowWord())).Empty())
            << seed;

        chart = TheChart();
        const std::string bmp = OutputFile("big-table.bmp");
        DeleteFileA(bmp.c_str());
        ExportBitmap(*chart, bmp.c_str());
        EXPECT_FALSE(kvhost::ReadBmp(bmp).Empty()) << seed << ": no readable BMP";

        const std::string wmf = OutputFile("big-table.wmf");
        DeleteFileA(wmf.c_str());
        ExportMetafile(*chart, wmf.c_str());
        std::string why;
        EXPECT_TRUE(WrittenWhole(wmf, why)) << seed << ": " << why;
        kvhost::Bounds b;
        EXPECT_FALSE(kvhost::ReplayMetafile(wmf, 20, b).Empty()) << seed;

        if (printer_ != nullptr && Printed(seed)) PrintChart(*chart, 0, 0, 0, 0, printer_);
    }

    std::ostringstream log_;
    kvhost::Host host_{log_};
    HDC printer_ = nullptr;
};

class BigTableSeeds : public BigTables, public ::testing::WithParamInterface<std::string> {};

TEST_P(BigTableSeeds, EveryCommandAnswersAndEveryDestinationDraws) {
    const std::string seed = GetParam();
    RunSeed(seed);
    if (HasFatalFailure()) return;
    DrawEverywhere(seed);
}

std::vector<std::string> AllSeeds() {
    std::vector<std::string> seeds = Seeds(KV_BIG_TABLES);
    for (const std::string& seed : Seeds(KV_BIG_TABLES_LONG)) seeds.push_back(seed);
    return seeds;
}

std::string SeedName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(info.param.find_last_of('/') + 1);
    name = name.substr(0, name.size() - 4);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(FarValues, BigTableSeeds, ::testing::ValuesIn(AllSeeds()), SeedName);

}  // namespace
}  // namespace kv::chart::test
