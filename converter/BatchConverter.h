#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "converter/FileSystem.h"
#include "converter/PixelImage.h"

namespace kv::converter {

// The stored values are part of the command line's meaning (/m: words map onto them).
enum class ResizeMode : int32_t {
    None = 0,
    Ratio = 1,
    Absolute = 2,
    Width = 3,
    WidthKeepRatio = 4,
    Height = 5,
    HeightKeepRatio = 6,
};

// Destinations above this many pixels are refused before anything is allocated for them.
inline constexpr int64_t kMaxTargetPixels = 100000000;

inline bool IsTooLarge(int32_t width, int32_t height) {
    return int64_t{width} * height > kMaxTargetPixels;
}

class BatchConverter {
public:
    // Options, at their defaults until ParseArguments changes them.
    std::string sourcePath;
    std::string destinationDirectory;
    std::string destinationExtension = "jpg";
    std::string prefix;
    std::string suffix;
    int32_t width = 100;
    int32_t height = 100;
    double ratio = 1.0;
    ResizeMode mode = ResizeMode::None;
    bool overwrite = false;
    bool recursive = true;
    int32_t zeroPadding = 2;
    bool widthGiven = false;
    bool heightGiven = false;
    bool ratioGiven = false;

    bool ParseArguments(int argc, const char* const* argv, std::ostream& out);
    bool ValidateOptions(std::ostream& out) const;
    void PrintUsage(std::ostream& out) const;

    bool Run(std::ostream& out);
    bool ConvertDirectory(std::ostream& out, const std::string& directory);
    bool ConvertFile(std::ostream& out, const std::string& sourceFile);
    void MakeTargetName(const std::string& sourceFile, int page, int pageCount,
                        std::string& result) const;
    static bool FileExists(const std::string& path);
    void ComputeTargetSize(int32_t sourceWidth, int32_t sourceHeight, int32_t& targetWidth,
                           int32_t& targetHeight) const;

private:
    struct DirectorySnapshot {
        std::string path;
        bool listed = false;
        std::vector<DirectoryEntry> entries;
        std::vector<DirectorySnapshot> children;  // one per entry that will be descended into
    };

    enum class ArgumentResult { Accepted, Failed, Stop };
    ArgumentResult ParseArgument(const std::string& argument, std::ostream& out);
    bool ParseNamedValue(const std::string& name, const std::string& value, std::ostream& out);
    bool Descends(const DirectoryEntry& entry) const;
    DirectorySnapshot TakeSnapshot(const std::string& directory) const;
    bool WalkSnapshot(std::ostream& out, const DirectorySnapshot& snapshot);
    void ConvertPage(std::ostream& out, const std::string& sourceFile, int page,
                     const std::string& target);

    // Reused from page to page and file to file: a fresh multi-megabyte buffer per page costs
    // more in page faults than the resampling itself.
    PixelImage source_;
    PixelImage target_;
};

}  // namespace kv::converter
