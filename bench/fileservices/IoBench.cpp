// WF_bReadFile / WF_bWriteFile against ReadFile / WriteFile on the same file and blocks. The two
// sides take turns within each round, each going first every other round, so that disk cache
// and machine load fall on both alike. Throughput is the median per side; the overhead is the
// median of the per-round ratios, which cancels most of the load that a shared machine adds.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fileservices/FileLayer.h"
#include "platform/win32/KvWindows.h"

namespace {

// Odd, so that Median returns a true middle value: index 30 of the 61 sorted times. The plain side
// goes first in 31 rounds and the layer in 30.
constexpr int kRounds = 61;
// Both block sizes must divide this evenly, since the passes count whole blocks: 4096 calls of
// 4096 bytes or 16 calls of 1 MB. Otherwise a pass would move more than the rates in Compare
// assume.
constexpr std::uint32_t kBytesPerPass = 16u << 20;  // each pass moves 16 MB

double Now() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Sorts its own copy, so the caller's vector stays in round order. The vector must not be empty;
// an even count would give the upper of the two middle values.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Two separately opened handles on one file, so each side keeps its own position. The block is
// borrowed from main: writes send it, reads overwrite it.
struct Pass {
    HANDLE system;
    WfHandle layer;
    std::vector<char>* block;
};

// The rewind comes before the clock starts, so only the transfers are timed and every pass covers
// the same first 16 MB.
double PlainWrite(const Pass& p) {
    SetFilePointer(p.system, 0, nullptr, FILE_BEGIN);
    const double start = Now();
    DWORD done = 0;
    for (std::uint32_t moved = 0; moved < kBytesPerPass; moved += p.block->size()) {
        WriteFile(p.system, p.block->data(), p.block->size(), &done, nullptr);
    }
    return Now() - start;
}

double LayerWrite(const Pass& p) {
    WF_bSeekFile(p.layer, 0, kWfSeekStart, nullptr);
    const double start = Now();
    for (std::uint32_t moved = 0; moved < kBytesPerPass; moved += p.block->size()) {
        WF_bWriteFile(p.layer, p.block->data(), p.block->size());
    }
    return Now() - start;
}

double PlainRead(const Pass& p) {
    SetFilePointer(p.system, 0, nullptr, FILE_BEGIN);
    const double start = Now();
    DWORD done = 0;
    for (std::uint32_t moved = 0; moved < kBytesPerPass; moved += p.block->size()) {
        ReadFile(p.system, p.block->data(), p.block->size(), &done, nullptr);
    }
    return Now() - start;
}

double LayerRead(const Pass& p) {
    WF_bSeekFile(p.layer, 0, kWfSeekStart, nullptr);
    const double start = Now();
    std::uint32_t done = 0;
    for (std::uint32_t moved = 0; moved < kBytesPerPass; moved += p.block->size()) {
        WF_bReadFile(p.layer, p.block->data(), p.block->size(), &done);
    }
    return Now() - start;
}

void Compare(const char* what, std::uint32_t blockSize, double (*plain)(const Pass&),
             double (*layer)(const Pass&), const Pass& pass) {
    std::vector<double> plainTimes, layerTimes, ratios;
    for (int round = 0; round < kRounds; ++round) {
        // Who goes first changes every round: the second pass finds warmer caches.
        if (round % 2) {
            layerTimes.push_back(layer(pass));
            plainTimes.push_back(plain(pass));
        } else {
            plainTimes.push_back(plain(pass));
            layerTimes.push_back(layer(pass));
        }
    }
    // Pairs the two times of one round, which ran back to back under similar load.
    for (int round = 0; round < kRounds; ++round)
        ratios.push_back(layerTimes[round] / plainTimes[round]);
    const double p = Median(plainTimes), l = Median(layerTimes);
    const double mbPerPass = kBytesPerPass / 1048576.0;
    // A pass of 0.008 s shows as 2000 MB/s, and a median ratio of 1.03 as +3.00 %. The overhead
    // can differ slightly from what the two printed rates suggest, as a median of ratios is not
    // the ratio of medians.
    std::printf("%-6s %8u B  plain %8.1f MB/s  layer %8.1f MB/s  overhead %+6.2f %%\n", what,
                blockSize, mbPerPass / p, mbPerPass / l, (Median(ratios) - 1.0) * 100.0);
}

}  // namespace

int main() {
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    const std::string path = std::string(directory) + "kv-io-bench.bin";
    WF_bInitModule(0, 0, nullptr);
    WfHandle layer = -1;
    if (!WF_bCreateFile(path.c_str(), kWfRead | kWfWrite | kWfOthersReadWrite, &layer)) {
        std::fprintf(stderr, "cannot create %s (error %d)\n", path.c_str(), WF_lGetLastError());
        return 1;
    }
    // The layer has just created the file and still holds it open, hence OPEN_EXISTING and sharing
    // of both reading and writing.
    const HANDLE system =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    std::printf("%d rounds of %u MB per side, medians\n", kRounds, kBytesPerPass >> 20);
    for (std::uint32_t blockSize : {4096u, 1048576u}) {
        std::vector<char> block(blockSize, 'k');
        const Pass pass = {system, layer, &block};
        // Writing goes first because it fills the new file with the 16 MB that the read passes
        // need.
        Compare("write", blockSize, PlainWrite, LayerWrite, pass);
        Compare("read", blockSize, PlainRead, LayerRead, pass);
    }
    // Both handles must be closed before DeleteFileA, which fails while a handle that does not
    // share deletion is open.
    CloseHandle(system);
    WF_bCloseFile(layer);
    WF_bFinModule();
    DeleteFileA(path.c_str());
    return 0;
}
