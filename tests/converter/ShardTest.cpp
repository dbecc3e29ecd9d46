/*
 * Pins down which shard a file name belongs to and how a shard is chosen from environment
 * variables. The hash tests fix exact values, because processes that each convert one shard agree
 * on the division only if they compute the same number for the same name. The parsing tests never
 * touch the real environment: Parse hands ParseShardSetting a lookup over a map, so each table row
 * is a complete environment of its own. Accepted rows compare index and count, refused rows
 * compare the whole error text, so rewording a message means changing the row too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "converter/Shard.h"

namespace kv::converter {
namespace {

using Environment = std::map<std::string, std::string>;

// Runs the parser on a made-up environment. A name absent from the map comes back as a null
// pointer, as getenv does, which keeps "unset" distinct from "set to nothing". The returned
// pointers lead into the map's own strings, so the map has to outlive the call; a temporary passed
// as the argument does.
ShardSetting Parse(const Environment& environment) {
    return ParseShardSetting([&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

// The published FNV-1a 64 test vectors: the hash is the documented one, not a look-alike.
TEST(ShardHash, IsFnv1a64) {
    EXPECT_EQ(ShardHash(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(ShardHash("a"), 0xaf63dc4c8601ec8cull);
    // Six bytes of input also catch a wrong multiply or a wrong order of xor and multiply, which
    // the shortest vectors exercise least.
    EXPECT_EQ(ShardHash("foobar"), 0x85944171f73967e8ull);
}

TEST(ShardOf, SeparatorsAreAlikeAndTheFormulaIsTheReadmes) {
    // The same relative path written with either separator must hash alike, or Windows and Linux
    // machines sharing one job would divide the files differently.
    EXPECT_EQ(ShardHash("2019\\05\\IMG_0001.JPG"), ShardHash("2019/05/IMG_0001.JPG"));
    for (const uint32_t count : {2u, 3u, 8u, 100u, 65535u}) {
        EXPECT_EQ(ShardOf("a\\b\\c.png", count), ShardOf("a/b/c.png", count));
    }
    // Worked out by hand from the formula in README.md (and by bench/cluster/balance.sh's own
    // reading of it): FNV-1a 64, xor-folded to 32 bits, modulo n.
    const uint64_t hash = ShardHash("foobar");
    // The fold xors the upper half into the lower and drops the rest: 0x85944171 ^ 0xf73967e8 =
    // 0x72ad2699. Modulo 8 that leaves 1, and modulo 65535 it leaves 39238, so "foobar" belongs to
    // shard 1 of 8.
    EXPECT_EQ(uint32_t(hash ^ (hash >> 32)), 0x85944171u ^ 0xf73967e8u);
    EXPECT_EQ(ShardOf("foobar", 8), (0x85944171u ^ 0xf73967e8u) % 8);
    EXPECT_EQ(ShardOf("foobar", 65535), (0x85944171u ^ 0xf73967e8u) % 65535);
    EXPECT_EQ(ShardOf("anything", 1), 0u);
}

// The names are fixed and the hash has no random part, so this gives the same result on every run;
// a failure means the formula changed, not bad luck. Names that differ only in a few digits are a
// hard case for a weak hash.
TEST(ShardOf, SpreadsNumberedNamesEvenly) {
    for (const uint32_t count : {2u, 3u, 7u, 8u, 10u}) {
        std::vector<int> files(count);
        for (int i = 0; i < 10000; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
            // ShardOf's result is used directly as an index, which relies on it being below count.
            ++files[ShardOf(name, count)];
        }
        const double share = 10000.0 / count;
        for (uint32_t shard = 0; shard < count; ++shard) {
            // Each shard may stray 8 percent from an equal share: for 8 shards the share is 1250,
            // so 1150 to 1350 files pass.
            EXPECT_NEAR(files[shard], share, share * 0.08) << shard << " of " << count;
        }
    }
}

// Sums Holds over all five indexes: 0 would mean a file nobody converts, 2 or more a file
// converted twice. A default Shard and shard 0 of 1 both stand for no division, so they hold every
// name.
TEST(Shard, HoldsItsOwnFilesOnly) {
    const std::vector<std::string> names = {"a.jpg", "b/c.png", "d/e/f.tif", "g h.bmp"};
    for (const std::string& name : names) {
        int holders = 0;
        for (uint32_t index = 0; index < 5; ++index) holders += Shard{index, 5}.Holds(name);
        EXPECT_EQ(holders, 1) << name;
        EXPECT_TRUE(Shard{}.Holds(name));
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the comma in {0, 1} would split the macro's argument in two.
        EXPECT_TRUE((Shard{0, 1}.Holds(name)));
    }
}

// Settings that must parse without an error, including those where the index is worked out from a
// cluster engine's variables.
TEST(ParseShardSetting, Accepted) {
    struct Case {
        Environment environment;
        Shard expected;
    };
    // For Slurm the index is (id - min) / step: id 6 in 0-14:2 gives 6 / 2 = 3, and id 8 in 1-8
    // gives 7. Missing variables are filled in: no step counts as 1, no minimum as 0, and no count
    // is derived from the range, so 10 to 13 makes 4 shards and id 12 is index 2. Leading zeros do
    // not change a number, so 007 is 7.
    const std::vector<Case> cases = {
        {{}, Shard{0, 1}},
        {{{"PIXORAN_SHARD", ""}}, Shard{0, 1}},
        {{{"PIXORAN_SHARD", "0/1"}}, Shard{0, 1}},
        {{{"PIXORAN_SHARD", "3/8"}}, Shard{3, 8}},
        {{{"PIXORAN_SHARD", "007/8"}}, Shard{7, 8}},
        {{{"PIXORAN_SHARD", "65534/65535"}}, Shard{65534, 65535}},
        // Slurm: sbatch --array=0-7 sets all five; 1-8 counts from 1; 0-14:2 steps by 2.
        {{{"PIXORAN_SHARD", "slurm"},
          {"SLURM_ARRAY_TASK_ID", "5"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_MAX", "7"},
          {"SLURM_ARRAY_TASK_STEP", "1"},
          {"SLURM_ARRAY_TASK_COUNT", "8"}},
         Shard{5, 8}},
        {{{"PIXORAN_SHARD", "slurm"},
          {"SLURM_ARRAY_TASK_ID", "8"},
          {"SLURM_ARRAY_TASK_MIN", "1"},
          {"SLURM_ARRAY_TASK_MAX", "8"},
          {"SLURM_ARRAY_TASK_COUNT", "8"}},
         Shard{7, 8}},
        {{{"PIXORAN_SHARD", "slurm"},
          {"SLURM_ARRAY_TASK_ID", "6"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_MAX", "14"},
          {"SLURM_ARRAY_TASK_STEP", "2"},
          {"SLURM_ARRAY_TASK_COUNT", "8"}},
         Shard{3, 8}},
        {{{"PIXORAN_SHARD", "slurm"},
          {"SLURM_ARRAY_TASK_ID", "2"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         Shard{2, 4}},
        {{{"PIXORAN_SHARD", "slurm"},
          {"SLURM_ARRAY_TASK_ID", "12"},
          {"SLURM_ARRAY_TASK_MIN", "10"},
          {"SLURM_ARRAY_TASK_MAX", "13"}},
         Shard{2, 4}},
        {{{"PIXORAN_SHARD", "k8s/4"}, {"JOB_COMPLETION_INDEX", "3"}}, Shard{3, 4}},
        // The engines' variables count only when PIXORAN_SHARD names the engine.
        {{{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_COUNT", "8"}}, Shard{0, 1}},
        {{{"PIXORAN_SHARD", "1/2"}, {"JOB_COMPLETION_INDEX", "0"}}, Shard{1, 2}},
    };
    for (const Case& test : cases) {
        const ShardSetting setting = Parse(test.environment);
        // Only a label for failures. The count check comes first because at() throws for a missing
        // key, and some rows leave PIXORAN_SHARD unset.
        const auto shown = test.environment.count("PIXORAN_SHARD")
                               ? test.environment.at("PIXORAN_SHARD")
                               : std::string("(unset)");
        // An empty error is how the parser reports success, so it is checked along with the shard.
        EXPECT_EQ(setting.error, "") << shown;
        EXPECT_EQ(setting.shard.index, test.expected.index) << shown;
        EXPECT_EQ(setting.shard.count, test.expected.count) << shown;
    }
}

// Settings that must be refused, each with a message that quotes the offending value and says what
// was expected.
TEST(ParseShardSetting, RefusedWithOneLine) {
    struct Case {
        Environment environment;
        const char* error;
    };
    // The common ending for values that do not have the form of a shard at all, as opposed to
    // well-formed ones whose numbers are out of range.
    const char* const notAShard =
        " is not a shard: expected i/n (0 <= i < n <= 65535), slurm or k8s/n.";
    // An array of tasks 0 to 7 that lacks the task's own id; the rows using it add the id, and one
    // adds a step as well.
    const Environment slurm0to7 = {{"PIXORAN_SHARD", "slurm"},
                                   {"SLURM_ARRAY_TASK_MIN", "0"},
                                   {"SLURM_ARRAY_TASK_MAX", "7"},
                                   {"SLURM_ARRAY_TASK_COUNT", "8"}};
    // Takes the environment by value, so the base stays unchanged for the next row, and calls can
    // be nested to set two variables.
    auto with = [](Environment environment, const std::string& name, const std::string& value) {
        environment[name] = value;
        return environment;
    };
    // The number of shards is judged before the index: 0/0 and 99999/100000 both complain about
    // the count. Numbers too long for a 64-bit integer still count as numbers and get the range
    // message, not the "not a shard" one. For Slurm the range has to add up: tasks 1,5,7 report
    // minimum 1, maximum 7 and step 1, which would make 7 tasks, but the count is 3, so no index
    // can be derived by arithmetic. A step of 0 is refused the same way.
    const std::vector<Case> cases = {
        {{{"PIXORAN_SHARD", "8/8"}}, "PIXORAN_SHARD=8/8: the shards of 8 are numbered 0 to 7."},
        {{{"PIXORAN_SHARD", "-1/4"}},
         "PIXORAN_SHARD=-1/4 is not a shard: expected i/n (0 <= i < n "
         "<= 65535), slurm or k8s/n."},
        {{{"PIXORAN_SHARD", "1/0"}}, "PIXORAN_SHARD=1/0: the number of shards must be 1 to 65535."},
        {{{"PIXORAN_SHARD", "0/0"}}, "PIXORAN_SHARD=0/0: the number of shards must be 1 to 65535."},
        {{{"PIXORAN_SHARD", "99999/100000"}},
         "PIXORAN_SHARD=99999/100000: the number of shards must be 1 to 65535."},
        {{{"PIXORAN_SHARD", "0/65536"}},
         "PIXORAN_SHARD=0/65536: the number of shards must be 1 to 65535."},
        {{{"PIXORAN_SHARD", "0/99999999999999999999999"}},
         "PIXORAN_SHARD=0/99999999999999999999999: the number of shards must be 1 to 65535."},
        {{{"PIXORAN_SHARD", "99999999999999999999/8"}},
         "PIXORAN_SHARD=99999999999999999999/8: the shards of 8 are numbered 0 to 7."},
        {{{"PIXORAN_SHARD", "SLURM"}},
         "PIXORAN_SHARD=SLURM is not a shard: expected i/n (0 <= i < "
         "n <= 65535), slurm or k8s/n."},
        {{{"PIXORAN_SHARD", "\n3/8"}},
         "PIXORAN_SHARD=?3/8 is not a shard: expected i/n (0 <= i < n "
         "<= 65535), slurm or k8s/n."},
        {{{"PIXORAN_SHARD", "k8s"}, {"JOB_COMPLETION_INDEX", "1"}},
         "PIXORAN_SHARD=k8s needs the number of shards, the Job's completions: k8s/n."},
        {{{"PIXORAN_SHARD", "k8s/4"}},
         "PIXORAN_SHARD=k8s/4, but JOB_COMPLETION_INDEX is not set: this is not a pod of a "
         "Kubernetes Indexed Job."},
        {{{"PIXORAN_SHARD", "k8s/4"}, {"JOB_COMPLETION_INDEX", ""}},
         "PIXORAN_SHARD=k8s/4, but JOB_COMPLETION_INDEX is not set: this is not a pod of a "
         "Kubernetes Indexed Job."},
        {{{"PIXORAN_SHARD", "k8s/4"}, {"JOB_COMPLETION_INDEX", "4"}},
         "PIXORAN_SHARD=k8s/4, but JOB_COMPLETION_INDEX=4: the shards of 4 are numbered 0 to 3."},
        {{{"PIXORAN_SHARD", "k8s/4"}, {"JOB_COMPLETION_INDEX", "x"}},
         "PIXORAN_SHARD=k8s/4, but JOB_COMPLETION_INDEX=x is not a number."},
        {{{"PIXORAN_SHARD", "k8s/0"}, {"JOB_COMPLETION_INDEX", "0"}},
         "PIXORAN_SHARD=k8s/0: the number of shards must be 1 to 65535."},
        {{{"PIXORAN_SHARD", "slurm"}},
         "PIXORAN_SHARD=slurm, but SLURM_ARRAY_TASK_ID is not set: this is not a task of a Slurm "
         "job array (sbatch --array)."},
        {{{"PIXORAN_SHARD", "slurm"}, {"SLURM_JOB_ID", "12"}},  // a job, not an array
         "PIXORAN_SHARD=slurm, but SLURM_ARRAY_TASK_ID is not set: this is not a task of a Slurm "
         "job array (sbatch --array)."},
        {{{"PIXORAN_SHARD", "slurm"}, {"SLURM_ARRAY_TASK_ID", "3"}},
         "PIXORAN_SHARD=slurm, but neither SLURM_ARRAY_TASK_COUNT nor SLURM_ARRAY_TASK_MAX is "
         "set."},
        {with(slurm0to7, "SLURM_ARRAY_TASK_ID", "8"),
         "PIXORAN_SHARD=slurm, but SLURM_ARRAY_TASK_ID=8 is not one of the array's tasks."},
        {with(slurm0to7, "SLURM_ARRAY_TASK_ID", "-1"),
         "PIXORAN_SHARD=slurm, but SLURM_ARRAY_TASK_ID=-1 is not a number."},
        {{{"PIXORAN_SHARD", "slurm"},
          {"SLURM_ARRAY_TASK_ID", "1"},
          {"SLURM_ARRAY_TASK_MIN", "2"},
          {"SLURM_ARRAY_TASK_MAX", "9"},
          {"SLURM_ARRAY_TASK_COUNT", "8"}},
         "PIXORAN_SHARD=slurm, but SLURM_ARRAY_TASK_ID=1 is not one of the array's tasks."},
        // --array=1,5,7: three tasks that are no evenly spaced range.
        {{{"PIXORAN_SHARD", "slurm"},
          {"SLURM_ARRAY_TASK_ID", "5"},
          {"SLURM_ARRAY_TASK_MIN", "1"},
          {"SLURM_ARRAY_TASK_MAX", "7"},
          {"SLURM_ARRAY_TASK_STEP", "1"},
          {"SLURM_ARRAY_TASK_COUNT", "3"}},
         "PIXORAN_SHARD=slurm, but the job array is not an evenly spaced range of task numbers "
         "(SLURM_ARRAY_TASK_MIN, _MAX, _STEP, _COUNT): give PIXORAN_SHARD=i/n instead."},
        {with(with(slurm0to7, "SLURM_ARRAY_TASK_ID", "0"), "SLURM_ARRAY_TASK_STEP", "0"),
         "PIXORAN_SHARD=slurm, but the job array is not an evenly spaced range of task numbers "
         "(SLURM_ARRAY_TASK_MIN, _MAX, _STEP, _COUNT): give PIXORAN_SHARD=i/n instead."},
        {{{"PIXORAN_SHARD", "slurm"},
          {"SLURM_ARRAY_TASK_ID", "0"},
          {"SLURM_ARRAY_TASK_COUNT", "70000"}},
         "PIXORAN_SHARD=slurm, but the job array has 70000 tasks: the number of shards must be 1 "
         "to 65535."},
    };
    for (const Case& test : cases) {
        const ShardSetting setting = Parse(test.environment);
        // at() cannot throw here, since every refused row sets PIXORAN_SHARD.
        EXPECT_EQ(setting.error, test.error) << test.environment.at("PIXORAN_SHARD");
        // Matters for the row whose value starts with a newline: it has to be shown as "?", or the
        // message would spread over two lines.
        EXPECT_EQ(setting.error.find('\n'), std::string::npos);
    }
    // Near misses of the accepted forms. Signs, surrounding spaces, a missing or extra part and a
    // count after slurm are refused rather than tolerated, and the value is quoted back unchanged.
    for (const char* value : {"a/b", "1/4/2", "1", "/4", "1/", "+1/4", " 1/4", "1/4 ", "k8s/a",
                              "k8s/4/1", "slurm/8", "1:4"}) {
        EXPECT_EQ(Parse({{"PIXORAN_SHARD", value}}).error,
                  std::string("PIXORAN_SHARD=") + value + notAShard)
            << value;
    }
    // An overlong value is quoted only up to its first 64 characters, followed by "...", which
    // keeps the message short. Without a slash, 200 digits are not a shard whatever their size.
    const std::string longValue(200, '7');
    EXPECT_EQ(Parse({{"PIXORAN_SHARD", longValue}}).error,
              "PIXORAN_SHARD=" + longValue.substr(0, 64) + "..." + notAShard);
}

}  // namespace
}  // namespace kv::converter
