/*
 * Works out which share of a set of paths this process takes, and tells for a path whether it
 * falls in that share. ParseShardSetting reads the setting through the caller's lookup and sends
 * it down one of three routes: a literal i/n, a Slurm job array or a Kubernetes Indexed Job. Each
 * route brings its numbers to a zero-based index below the count, or ends in Failure with a
 * message. Shard::Holds then hashes the path, so processes that agree on the count and the
 * relative paths split them without talking to each other.
 */
#include "converter/Shard.h"

namespace kv::converter {

namespace {

// The standard 64-bit FNV-1a parameters; changing either one moves paths to other shards.
constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr const char* kExpected = "expected i/n (0 <= i < n <= 65535), slurm or k8s/n";

// Above every count and index that is accepted, and small enough that sums and products of two
// such values stay far inside 64 bits.
constexpr uint64_t kHuge = uint64_t{1} << 32;

// Decimal digits only (no sign, no blank); values past 2^32 read as 2^32.
bool ParseNumber(std::string_view text, uint64_t& value) {
    if (text.empty()) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        // Once capped, the value stays at 2^32 while the loop still checks the remaining
        // characters, so a long number cannot wrap round into the accepted range.
        if (value < kHuge) value = value * 10 + uint64_t(c - '0');
        if (value > kHuge) value = kHuge;
    }
    return true;
}

// A value as it may be shown in the one line: control characters as '?', long values cut.
std::string Shown(std::string_view text) {
    constexpr size_t kLongest = 64;
    std::string shown;
    for (const char c : text.substr(0, kLongest)) {
        // The cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative and
        // becoming '?' where char is signed.
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    if (text.size() > kLongest) shown += "...";
    return shown;
}

std::string Number(uint64_t value) {
    return std::to_string(value);
}

ShardSetting Failure(std::string error) {
    ShardSetting setting;
    setting.error = std::move(error);
    return setting;
}

// Callers have already checked index < count <= kMaxShardCount, so the narrowing casts lose
// nothing.
ShardSetting Accepted(uint64_t index, uint64_t count) {
    ShardSetting setting;
    setting.shard = Shard{uint32_t(index), uint32_t(count)};
    return setting;
}

// The count's range, then the index against the count; `what` leads each message.
ShardSetting Checked(const std::string& what, uint64_t index, uint64_t count) {
    if (count < 1 || count > kMaxShardCount) {
        return Failure(what + ": the number of shards must be 1 to 65535.");
    }
    if (index >= count) {
        return Failure(what + ": the shards of " + Number(count) + " are numbered 0 to " +
                       Number(count - 1) + ".");
    }
    return Accepted(index, count);
}

// An optional variable that must be a number when it is set: `present` tells which.
bool ReadNumber(const EnvironmentLookup& lookup, const char* name, bool& present, uint64_t& value,
                std::string& error) {
    const char* text = lookup(name);
    // An empty variable counts as unset, and value then keeps the default its caller gave it.
    present = text && *text;
    if (!present) return true;
    if (ParseNumber(text, value)) return true;
    error = std::string(name) + "=" + Shown(text) + " is not a number";
    return false;
}

ShardSetting FromSlurm(const EnvironmentLookup& lookup) {
    const std::string what = "PIXORAN_SHARD=slurm";
    std::string error;
    bool hasId = false, hasMin = false, hasStep = false, hasCount = false, hasMax = false;
    uint64_t id = 0, min = 0, step = 1, count = 0, max = 0;
    if (!ReadNumber(lookup, "SLURM_ARRAY_TASK_ID", hasId, id, error)) {
        return Failure(what + ", but " + error + ".");
    }
    if (!hasId) {
        return Failure(what +
                       ", but SLURM_ARRAY_TASK_ID is not set: this is not a task of a Slurm job "
                       "array (sbatch --array).");
    }
    if (!ReadNumber(lookup, "SLURM_ARRAY_TASK_MIN", hasMin, min, error) ||
        !ReadNumber(lookup, "SLURM_ARRAY_TASK_STEP", hasStep, step, error) ||
        !ReadNumber(lookup, "SLURM_ARRAY_TASK_COUNT", hasCount, count, error) ||
        !ReadNumber(lookup, "SLURM_ARRAY_TASK_MAX", hasMax, max, error)) {
        return Failure(what + ", but " + error + ".");
    }
    const std::string notARange =
        what + ", but the job array is not an evenly spaced range of task numbers (SLURM_ARRAY_" +
        "TASK_MIN, _MAX, _STEP, _COUNT): give PIXORAN_SHARD=i/n instead.";
    // The cap on min and step keeps min + (count - 1) * step below within 64 bits, and a step of 0
    // would divide by zero.
    if (step < 1 || step >= kHuge || min >= kHuge) return Failure(notARange);
    if (!hasCount) {
        if (!hasMax) {
            return Failure(what +
                           ", but neither SLURM_ARRAY_TASK_COUNT nor SLURM_ARRAY_TASK_MAX is set.");
        }
        // max < min is tested first because the unsigned subtraction would wrap. Tasks 1 to 7 in
        // steps of 2 give (7 - 1) / 2 + 1 = 4 shards.
        if (max < min || (max - min) % step != 0) return Failure(notARange);
        count = (max - min) / step + 1;
    }
    if (count < 1 || count > kMaxShardCount) {
        return Failure(what + ", but the job array has " + Number(count) +
                       " tasks: the number of shards must be 1 to 65535.");
    }
    // A reported count must agree with the range: min 1, step 1 and count 3 end at 3, so a max of
    // 7 is refused, as the index could not be worked out by division.
    if (hasMax && min + (count - 1) * step != max) return Failure(notARange);
    // Task 5 of an array with min 1 and step 2 is shard (5 - 1) / 2 = 2. The test against min
    // comes first, so that the later subtractions cannot wrap.
    if (id < min || (id - min) % step != 0 || (id - min) / step >= count) {
        return Failure(what + ", but SLURM_ARRAY_TASK_ID=" + Number(id) +
                       " is not one of the array's tasks.");
    }
    return Accepted((id - min) / step, count);
}

ShardSetting FromKubernetes(std::string_view value, const EnvironmentLookup& lookup) {
    const std::string what = "PIXORAN_SHARD=" + Shown(value);
    uint64_t count = 0;
    if (value == "k8s") {
        return Failure(what + " needs the number of shards, the Job's completions: k8s/n.");
    }
    // The caller has matched the "k8s/" prefix, so position 4 exists; with nothing after the
    // slash, ParseNumber fails on the empty text.
    if (!ParseNumber(value.substr(4), count)) {
        return Failure(what + " is not a shard: " + kExpected + ".");
    }
    // Tested before the index is looked up, so a bad count is reported whether or not the process
    // runs in a pod.
    if (count < 1 || count > kMaxShardCount) {
        return Failure(what + ": the number of shards must be 1 to 65535.");
    }
    const char* text = lookup("JOB_COMPLETION_INDEX");
    if (!text || !*text) {
        return Failure(what +
                       ", but JOB_COMPLETION_INDEX is not set: this is not a pod of a Kubernetes "
                       "Indexed Job.");
    }
    uint64_t index = 0;
    if (!ParseNumber(text, index)) {
        return Failure(what + ", but JOB_COMPLETION_INDEX=" + Shown(text) + " is not a number.");
    }
    return Checked(what + ", but JOB_COMPLETION_INDEX=" + Number(index), index, count);
}

}  // namespace

uint64_t ShardHash(std::string_view relativePath) {
    uint64_t hash = kFnvOffsetBasis;
    for (const char c : relativePath) {
        // Both separators hash alike, so "a\b" and "a/b" land in the same shard. The unsigned cast
        // keeps bytes from 0x80 up from sign-extending into the upper bits, which would make the
        // hash depend on the platform's char.
        hash ^= static_cast<unsigned char>(c == '\\' ? '/' : c);
        hash *= kFnvPrime;
    }
    return hash;
}

uint32_t ShardOf(std::string_view relativePath, uint32_t count) {
    // Also keeps a count of 0 away from the modulo below.
    if (count <= 1) return 0;
    const uint64_t hash = ShardHash(relativePath);
    // Folds the upper half of the hash into the lower so that all 64 bits affect the remainder,
    // which picks exactly one index below count for a path.
    return uint32_t((hash ^ (hash >> 32)) & 0xffffffffu) % count;
}

bool Shard::Holds(std::string_view relativePath) const {
    return Whole() || ShardOf(relativePath, count) == index;
}

ShardSetting ParseShardSetting(const EnvironmentLookup& lookup) {
    const char* text = lookup("PIXORAN_SHARD");
    if (!text || !*text) return {};
    const std::string_view value(text);
    if (value == "slurm") return FromSlurm(lookup);
    if (value == "k8s" || value.substr(0, 4) == "k8s/") return FromKubernetes(value, lookup);
    const std::string what = "PIXORAN_SHARD=" + Shown(value);
    // Splits at the first slash: "1/2/3" fails because "2/3" is not all digits, while "8/8" parses
    // and is then refused by Checked, as 8 shards are numbered 0 to 7.
    const size_t slash = value.find('/');
    uint64_t index = 0, count = 0;
    if (slash == std::string_view::npos || !ParseNumber(value.substr(0, slash), index) ||
        !ParseNumber(value.substr(slash + 1), count)) {
        return Failure(what + " is not a shard: " + kExpected + ".");
    }
    return Checked(what, index, count);
}

}  // namespace kv::converter
