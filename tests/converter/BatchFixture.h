#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "converter/BatchConverter.h"
#include "converter/ImageLibrary.h"

namespace kv::converter::test {

// Whole batches on files made here by ImageMagick, outputs read back by ImageMagick.
class BatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "src/sub");
        std::filesystem::create_directories(dir / "out");
    }

    std::string Make(const std::string& name, const std::string& recipe) {
        const std::string path = dir / name;
        RunCommand("convert-im6.q16 " + recipe + " " + Quoted(path));
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        return path;
    }

    // Runs a batch on the converter made from the switches; returns what it wrote on standard
    // output, and keeps what it wrote on standard error in `errors`.
    std::string Convert(const std::vector<std::string>& switches, int threads = 0,
                        Shard shard = {}) {
        std::vector<const char*> argv = {"pixoran"};
        for (const std::string& s : switches) argv.push_back(s.c_str());
        BatchConverter converter;
        converter.threadCount = threads;
        converter.shard = shard;
        std::ostringstream out;
        std::ostringstream errorLines;
        converter.errorOutput = &errorLines;
        if (converter.ParseArguments(int(argv.size()), argv.data(), out)) converter.Run(out);
        errors = errorLines.str();
        return out.str();
    }

    static std::string Identify(const std::string& path) {
        return RunCommand("identify-im6.q16 -format '%m %wx%h %z %[channels];' " + Quoted(path));
    }

    static std::string Line(const std::string& source, const std::string& target,
                            const std::string& result) {
        return "Converting " + source + " to " + target + " ..." + result;
    }

    ImageLibrarySession library;
    TempDir dir;
    std::string errors;
};

}  // namespace kv::converter::test
