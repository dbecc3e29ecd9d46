#include "converter/BatchConverter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <string_view>
#include <thread>

#include "converter/ImageLibrary.h"
#include "converter/LibraryMessages.h"
#include "converter/Print.h"
#include "converter/TiffPages.h"

// The batch driver: finds the source, walks directories, names destinations and runs the
// pipeline once per page.
namespace kv::converter {

namespace {

// Sizes that overflow 32 bits are pinned to the largest value, which the size limit refuses.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

int32_t ScaledByRatio(int32_t size, double ratio) {
    const double scaled = size * ratio;
    if (!(scaled < 2147483648.0)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(scaled);
}

int ThreadsFromEnvironment() {
    constexpr int kMaxThreads = 64;
    if (const char* text = std::getenv("PIXORAN_THREADS")) {
        const long count = std::strtol(text, nullptr, 10);
        if (count >= 1) return int(std::min<long>(count, kMaxThreads));
    }
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(kMaxThreads)));
}

// The path of a source below the folder that holds it: what gives a single file its shard.
std::string_view FileNameOf(std::string_view path) {
#ifdef _WIN32
    const size_t separator = path.find_last_of("\\/");
#else
    const size_t separator = path.rfind(kPathSeparator);
#endif
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// The page number as it appears in a destination name.
std::string PageText(int page, int pageCount, int zeroPadding) {
    if (pageCount <= 1) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", zeroPadding, page);
    return text;
}

}  // namespace

// A FIFO or device at the destination exists too, but is not opened: that could wait forever.
bool BatchConverter::FileExists(const std::string& path) {
    File file;
    return OpenForReading(file, path) || FindPath(path) == PathKind::Other;
}

void BatchConverter::ComputeTargetSize(int32_t sourceWidth, int32_t sourceHeight,
                                       int32_t& targetWidth, int32_t& targetHeight) const {
    targetWidth = sourceWidth;
    targetHeight = sourceHeight;
    switch (mode) {
        case ResizeMode::None:
            break;
        case ResizeMode::Ratio:
            targetWidth = ScaledByRatio(sourceWidth, ratio);
            targetHeight = ScaledByRatio(sourceHeight, ratio);
            break;
        case ResizeMode::Absolute:
            targetWidth = width;
            targetHeight = height;
            break;
        case ResizeMode::Width:
            targetWidth = width;
            break;
        case ResizeMode::WidthKeepRatio:
            targetWidth = width;
            targetHeight =
                sourceWidth > 0 ? ClampToInt32(int64_t{sourceHeight} * width / sourceWidth) : 0;
            break;
        case ResizeMode::Height:
            targetHeight = height;
            break;
        case ResizeMode::HeightKeepRatio:
            targetWidth =
                sourceHeight > 0 ? ClampToInt32(int64_t{sourceWidth} * height / sourceHeight) : 0;
            targetHeight = height;
            break;
    }
}

void BatchConverter::MakeTargetName(const std::string& sourceFile, int page, int pageCount,
                                    std::string& result) const {
    const size_t separator = sourceFile.rfind(kPathSeparator);
    const std::string filePart =
        separator == std::string::npos ? sourceFile : sourceFile.substr(separator + 1);
    const std::string baseName = filePart.substr(0, filePart.rfind('.'));
    result.clear();
    if (!destinationDirectory.empty()) result = destinationDirectory + kPathSeparator;
    result += prefix + baseName + PageText(page, pageCount, zeroPadding) + suffix + "." +
              destinationExtension;
}

bool BatchConverter::TakeShardSetting(std::ostream& out) {
    const ShardSetting setting =
        ParseShardSetting([](const char* name) -> const char* { return std::getenv(name); });
    if (!setting.error.empty()) {
        Print(out, "%s\n", setting.error.c_str());
        return false;
    }
    shard = setting.shard;
    return true;
}

bool BatchConverter::Run(std::ostream& out) {
    switch (FindPath(sourcePath)) {
        case PathKind::Missing:
            Print(out, "Can not find the file or directory.\n");
            return false;
        case PathKind::Directory:
            ConvertDirectory(out, sourcePath);
            return true;
        case PathKind::File:
        case PathKind::Other:
            break;
    }
    if (FormatOfFileName(sourcePath) == FileFormat::Unknown) {
        Print(out, "Unrecognizable file format of file %s.\n", sourcePath.c_str());
        return true;
    }
    if (!shard.Holds(FileNameOf(sourcePath))) return true;
    ConvertFile(out, sourcePath);
    return true;
}

bool BatchConverter::Descends(const DirectoryEntry& entry) const {
    return entry.isDirectory && recursive && entry.name != "." && entry.name != "..";
}

// The whole tree is listed before the first file is converted: a destination inside the walked
// tree would otherwise feed the walk with its own output, without end when a prefix or suffix
// makes every new name different. A directory that the walk is already inside (reached again
// through a link or junction) is not entered again.
void BatchConverter::ListTree(const std::string& directory, std::vector<FileId>& inside,
                              std::vector<WalkItem>& items) const {
    std::vector<DirectoryEntry> entries;
    if (!ListDirectory(directory, entries)) {
        items.push_back({WalkItem::Kind::UnlistedDirectory, directory});
        return;
    }
    items.push_back({WalkItem::Kind::Directory, directory});
    FileId id;
    const bool known = IdentifyPath(directory, id);
    if (known) inside.push_back(id);
    for (const DirectoryEntry& entry : entries) {
        const std::string child = directory + kPathSeparator + entry.name;
        if (!entry.isDirectory) {
            items.push_back({WalkItem::Kind::File, child});
        } else if (Descends(entry)) {
            FileId childId;
            const bool loops = IdentifyPath(child, childId) &&
                               std::find(inside.begin(), inside.end(), childId) != inside.end();
            if (!loops) ListTree(child, inside, items);
        }
    }
    if (known) inside.pop_back();
}

void BatchConverter::StartQueue(std::ostream& out) {
    const int threads = threadCount > 0 ? threadCount : ThreadsFromEnvironment();
    workers_.clear();
    for (int i = 0; i < threads; ++i) workers_.push_back(std::make_unique<Worker>());
    queue_ = std::make_unique<PageQueue>(out, errorOutput ? *errorOutput : std::cerr, threads);
}

void BatchConverter::StopQueue() {
    queue_->Drain();
    queue_.reset();
    workers_.clear();
}

bool BatchConverter::ConvertDirectory(std::ostream& out, const std::string& directory) {
    walk_.clear();
    lastListed_.clear();
    lastListedKnown_ = false;
    std::vector<FileId> inside;
    ListTree(directory, inside, walk_);
    const bool ownQueue = !queue_;
    if (ownQueue) StartQueue(out);
    for (size_t index = 0; index < walk_.size(); ++index) {
        const WalkItem& item = walk_[index];
        const std::string enumerating = Format("Enumerating directory %s...\n", item.path.c_str());
        if (item.kind == WalkItem::Kind::Directory) {
            queue_->SubmitDone(enumerating, "");
        } else if (item.kind == WalkItem::Kind::UnlistedDirectory) {
            queue_->SubmitDone(enumerating,
                               Format("Can not find the directory %s.\n", item.path.c_str()));
        } else if (shard.Holds(std::string_view(item.path).substr(directory.size() + 1))) {
            // Every path of the walk is the directory, one separator and the path below it.
            ConvertListed(item.path, index);
        }
    }
    if (ownQueue) StopQueue();
    return walk_.front().kind == WalkItem::Kind::Directory;
}

bool BatchConverter::ConvertFile(std::ostream& out, const std::string& sourceFile) {
    const bool ownQueue = !queue_;
    if (ownQueue) StartQueue(out);
    const bool known = ConvertListed(sourceFile, kNotListed);
    if (ownQueue) StopQueue();
    return known;
}

// The source is opened once, here; a TIFF that cannot be read as one has no pages and writes
// nothing, any other file that cannot be opened fails to load.
bool BatchConverter::ConvertListed(const std::string& sourceFile, size_t index) {
    const FileFormat format = FormatOfFileName(sourceFile);
    if (format == FileFormat::Unknown) return false;
    auto source = std::make_shared<SourceFile>();
    const bool opened = source->Open(sourceFile, format == FileFormat::Tiff);
    if (!opened) source.reset();
    const int pageCount = opened ? source->PageCount() : format == FileFormat::Tiff ? 0 : 1;
    for (int page = 0; page < pageCount; ++page) {
        SubmitPage(source, sourceFile, page, pageCount, index);
    }
    return true;
}

void BatchConverter::SubmitPage(const std::shared_ptr<const SourceFile>& source,
                                const std::string& sourceFile, int page, int pageCount,
                                size_t index) {
    std::string target;
    MakeTargetName(sourceFile, page, pageCount, target);
    std::string progress =
        pageCount == 1 ? Format("Converting %s to %s ...", sourceFile.c_str(), target.c_str())
                       : Format("Converting page %d of %s to %s ...", page, sourceFile.c_str(),
                                target.c_str());
    // Whether the destination exists is asked once every earlier page that writes it is done.
    queue_->WaitForTarget(target);
    if ((!overwrite && FileExists(target)) || (overwrite && IsPendingSource(target, index))) {
        queue_->SubmitDone(std::move(progress), "File already exits.\n");
        return;
    }
    // How a line on standard error names the page.
    std::string label =
        pageCount == 1 ? sourceFile : Format("%s, page %d", sourceFile.c_str(), page);
    queue_->Submit(std::move(progress), target,
                   [this, source, page, target, label = std::move(label)](int worker) {
                       return ConvertPage(*workers_[size_t(worker)], source.get(), page, target,
                                          label);
                   });
}

// A source listed by this walk and not yet converted is never replaced by a destination; a file
// converted onto itself is.
bool BatchConverter::IsPendingSource(const std::string& target, size_t index) {
    FileId id;
    if (index == kNotListed || !IdentifyPath(target, id)) return false;
    if (!lastListedKnown_) {
        for (size_t i = 0; i < walk_.size(); ++i) {
            FileId listed;
            if (walk_[i].kind == WalkItem::Kind::File &&
                FormatOfFileName(walk_[i].path) != FileFormat::Unknown &&
                IdentifyPath(walk_[i].path, listed)) {
                lastListed_[listed] = i;
            }
        }
        lastListedKnown_ = true;
    }
    const auto listed = lastListed_.find(id);
    return listed != lastListed_.end() && listed->second > index;
}

PageOutcome BatchConverter::ConvertPage(Worker& worker, const SourceFile* source, int page,
                                        const std::string& target, const std::string& label) const {
    PageOutcome outcome;
    {
        const PageArena::Scope arena(worker.arena);
        const PageMessages messages;
        outcome.result = ConvertLoaded(worker, source, page, target, outcome);
        if (!worker.source.Note().empty()) outcome.notes = NoteLine(label, worker.source.Note());
        if (!outcome.file && !messages.Reason().empty()) {
            outcome.notes += NoteLine(label, messages.Reason());
        }
        // The decoded page goes now, whether the page was converted or failed; a huge page's
        // buffers are not kept for the rest of the batch.
        worker.source.Release();
    }
    worker.target.Trim();
    worker.arena.Trim();
    return outcome;
}

std::string BatchConverter::ConvertLoaded(Worker& worker, const SourceFile* source, int page,
                                          const std::string& target, PageOutcome& outcome) const {
    SourceImage& image = worker.source;
    if (!source || !image.Load(*source, page)) return "Failed to load.\n";
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    ComputeTargetSize(image.Width(), image.Height(), targetWidth, targetHeight);
    if (IsTooLarge(targetWidth, targetHeight)) {
        return Format("Destination image size is %d*%d, which is too large.\n", targetWidth,
                      targetHeight);
    }
    // An unchanged size is saved from the decoded page itself, unless it has to be turned.
    const bool sameSize =
        targetWidth == image.Width() && targetHeight == image.Height() && image.Upright();
    if (!sameSize && !image.ResampleInto(worker.target, targetWidth, targetHeight)) {
        return "Failed to resize.\n";
    }
    auto file = std::make_unique<PendingFile>();
    const bool saved =
        sameSize ? image.SaveTo(*file, target, worker.target) : worker.target.SaveTo(*file, target);
    if (!saved) {
        return Format("Failed to save to %s.\n", target.c_str());
    }
    outcome.file = std::move(file);
    return "Success.\n";
}

}  // namespace kv::converter
