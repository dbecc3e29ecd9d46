#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A batch split among n copies of the same command (a Slurm job array, a Kubernetes Indexed Job,
// GNU parallel): each copy walks the whole source and converts only the files of its own shard.
namespace kv::converter {

inline constexpr uint32_t kMaxShardCount = 65535;

// Shard `index` of `count`; shard 0 of 1, the default, is the whole batch.
struct Shard {
    uint32_t index = 0;
    uint32_t count = 1;

    bool Whole() const { return count <= 1; }
    // `relativePath`: the file's path below the source root (below the folder holding it when the
    // source is one file).
    bool Holds(std::string_view relativePath) const;
    bool operator==(const Shard& other) const {
        return index == other.index && count == other.count;
    }
};

// 64-bit FNV-1a of the path's bytes, each '\' taken as '/' (so both targets agree).
uint64_t ShardHash(std::string_view relativePath);
// The shard of a file: the hash xor-folded to 32 bits (FNV's own way to shorten it), modulo
// `count`. Stable across targets and versions: README.md gives the formula.
uint32_t ShardOf(std::string_view relativePath, uint32_t count);

// The value of an environment variable, nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

struct ShardSetting {
    Shard shard;
    // Empty when the setting is good; otherwise the one line (without its newline) that says
    // what is wrong, and the run must not start.
    std::string error;
};

// PIXORAN_SHARD and, when it names an engine, that engine's own variables:
//   unset or ""  the whole batch
//   i/n          shard i of n, 0 <= i < n <= 65535 (decimal digits only)
//   slurm        SLURM_ARRAY_TASK_ID within the array's range: SLURM_ARRAY_TASK_MIN (0 when
//                unset), SLURM_ARRAY_TASK_STEP (1 when unset), and SLURM_ARRAY_TASK_COUNT or, when
//                that is unset, SLURM_ARRAY_TASK_MAX
//   k8s/n        JOB_COMPLETION_INDEX of n (a Kubernetes Indexed Job)
// Pure: every variable is read through `lookup`.
ShardSetting ParseShardSetting(const EnvironmentLookup& lookup);

}  // namespace kv::converter
