#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "converter/FileSystem.h"
#include "converter/PageArena.h"
#include "converter/PageQueue.h"
#include "converter/PixelImage.h"
#include "converter/Shard.h"
#include "converter/SourceFile.h"
#include "converter/SourceImage.h"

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
    // Worker threads for the pages; 0 takes PIXORAN_THREADS from the environment, else one per
    // core. 1 runs every page on the calling thread.
    int32_t threadCount = 0;
    // The part of the batch this run converts; TakeShardSetting sets it from PIXORAN_SHARD. The
    // walk is the same whatever the shard: a file of another shard is passed by without a line.
    Shard shard;
    // Where a page's reasons go (why it failed, what was left out of it); null: standard error.
    std::ostream* errorOutput = nullptr;

    bool ParseArguments(int argc, const char* const* argv, std::ostream& out);
    bool ValidateOptions(std::ostream& out) const;
    void PrintUsage(std::ostream& out) const;
    // Reads PIXORAN_SHARD (and the variables of the engine it names). False after one line that
    // says what is wrong: then the run must not start.
    bool TakeShardSetting(std::ostream& out);

    bool Run(std::ostream& out);
    bool ConvertDirectory(std::ostream& out, const std::string& directory);
    bool ConvertFile(std::ostream& out, const std::string& sourceFile);
    void MakeTargetName(const std::string& sourceFile, int page, int pageCount,
                        std::string& result) const;
    static bool FileExists(const std::string& path);
    void ComputeTargetSize(int32_t sourceWidth, int32_t sourceHeight, int32_t& targetWidth,
                           int32_t& targetHeight) const;

private:
    // One step of a directory walk, listed before the first file is converted.
    struct WalkItem {
        enum class Kind { Directory, UnlistedDirectory, File } kind;
        std::string path;
    };
    struct Worker {
        // Reused from page to page and file to file: a fresh multi-megabyte buffer per page
        // costs more in page faults than the resampling itself. The arena, which holds the
        // decoded page's memory, outlives the images.
        PageArena arena{kKeptBufferPixels * sizeof(uint32_t)};
        SourceImage source;
        RgbImage target;
    };

    enum class ArgumentResult { Accepted, Failed, Stop };
    ArgumentResult ParseArgument(const std::string& argument, std::ostream& out);
    bool ParseNamedValue(const std::string& name, const std::string& value, std::ostream& out);
    bool Descends(const DirectoryEntry& entry) const;
    void ListTree(const std::string& directory, std::vector<FileId>& inside,
                  std::vector<WalkItem>& items) const;
    void StartQueue(std::ostream& out);
    void StopQueue();
    static constexpr size_t kNotListed = size_t(-1);
    bool ConvertListed(const std::string& sourceFile, size_t index);
    bool IsPendingSource(const std::string& target, size_t index);
    void SubmitPage(const std::shared_ptr<const SourceFile>& source, const std::string& sourceFile,
                    int page, int pageCount, size_t index);
    PageOutcome ConvertPage(Worker& worker, const SourceFile* source, int page,
                            const std::string& target, const std::string& label) const;
    std::string ConvertLoaded(Worker& worker, const SourceFile* source, int page,
                              const std::string& target, PageOutcome& outcome) const;

    std::vector<std::unique_ptr<Worker>> workers_;
    std::unique_ptr<PageQueue> queue_;
    // The walk being converted, and for each file met in it the last place where it is listed:
    // a destination must not replace a source that is still to be read.
    std::vector<WalkItem> walk_;
    std::unordered_map<FileId, size_t, FileIdHash> lastListed_;
    bool lastListedKnown_ = false;
};

}  // namespace kv::converter
