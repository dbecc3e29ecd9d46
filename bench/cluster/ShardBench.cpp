#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "converter/Shard.h"

// The paths of walk.sh's tree as the walk makes them: a root, up to six folder levels and the
// file's name. Each iteration tests every one of them, as a shard's walk does once per file.
namespace {

std::vector<std::string> WalkPaths() {
    const std::string root = "/work/build/conv-release/bench-walk/tree";
    std::vector<std::string> folders = {root}, level = {root};
    for (int depth = 0; depth < 6; ++depth) {
        std::vector<std::string> next;
        for (const std::string& folder : level) {
            for (const char* child : {"/a", "/b", "/c"}) next.push_back(folder + child);
        }
        folders.insert(folders.end(), next.begin(), next.end());
        level = next;
    }
    std::vector<std::string> paths;
    for (int i = 0; i < 100000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/file%06d.dat", i);
        paths.push_back(folders[size_t(i) % folders.size()] + name);
    }
    return paths;
}

void ShardTestOf100000Files(benchmark::State& state) {
    const std::vector<std::string> paths = WalkPaths();
    const size_t rootLength = std::string("/work/build/conv-release/bench-walk/tree").size();
    const kv::converter::Shard shard{3, 8};
    for (auto _ : state) {
        size_t held = 0;
        for (const std::string& path : paths) {
            held += shard.Holds(std::string_view(path).substr(rootLength + 1));
        }
        benchmark::DoNotOptimize(held);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}
BENCHMARK(ShardTestOf100000Files)->Unit(benchmark::kMillisecond);

}  // namespace
