#include "converter/BatchConverter.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include "converter/ImageLibrary.h"
#include "converter/Print.h"
#include "converter/TiffPages.h"

// The batch driver: finds the source, walks directories, names destinations and runs the
// pipeline once per page.
namespace kv::converter {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Sizes that overflow 32 bits are pinned to the largest value, which the size limit refuses.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

int32_t ScaledByRatio(int32_t size, double ratio) {
    const double scaled = size * ratio;
    if (!(scaled < 2147483648.0)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(scaled);
}

// The page number as it appears in a destination name.
std::string PageText(int page, int pageCount, int zeroPadding) {
    if (pageCount <= 1) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", zeroPadding, page);
    return text;
}

}  // namespace

bool BatchConverter::FileExists(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    return file != nullptr;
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

bool BatchConverter::Run(std::ostream& out) {
    switch (FindPath(sourcePath)) {
        case PathKind::Missing:
            Print(out, "Can not find the file or directory.\n");
            return false;
        case PathKind::Directory:
            ConvertDirectory(out, sourcePath);
            return true;
        case PathKind::File:
            break;
    }
    if (FormatOfFileName(sourcePath) == FileFormat::Unknown) {
        Print(out, "Unrecognizable file format of file %s.\n", sourcePath.c_str());
        return true;
    }
    ConvertFile(out, sourcePath);
    return true;
}

bool BatchConverter::Descends(const DirectoryEntry& entry) const {
    return entry.isDirectory && recursive && entry.name != "." && entry.name != "..";
}

// The whole tree is listed before the first file is converted: a destination inside the walked
// tree would otherwise feed the walk with its own output, without end when a prefix or suffix
// makes every new name different.
BatchConverter::DirectorySnapshot BatchConverter::TakeSnapshot(const std::string& directory) const {
    DirectorySnapshot snapshot;
    snapshot.path = directory;
    snapshot.listed = ListDirectory(directory, snapshot.entries);
    for (const DirectoryEntry& entry : snapshot.entries) {
        if (Descends(entry)) {
            snapshot.children.push_back(TakeSnapshot(directory + kPathSeparator + entry.name));
        }
    }
    return snapshot;
}

bool BatchConverter::ConvertDirectory(std::ostream& out, const std::string& directory) {
    return WalkSnapshot(out, TakeSnapshot(directory));
}

bool BatchConverter::WalkSnapshot(std::ostream& out, const DirectorySnapshot& snapshot) {
    Print(out, "Enumerating directory %s...\n", snapshot.path.c_str());
    if (!snapshot.listed) {
        Print(out, "Can not find the directory %s.\n", snapshot.path.c_str());
        return false;
    }
    auto child = snapshot.children.begin();
    for (const DirectoryEntry& entry : snapshot.entries) {
        if (!entry.isDirectory) {
            ConvertFile(out, snapshot.path + kPathSeparator + entry.name);
        } else if (Descends(entry)) {
            WalkSnapshot(out, *child++);
        }
    }
    return true;
}

bool BatchConverter::ConvertFile(std::ostream& out, const std::string& sourceFile) {
    const FileFormat format = FormatOfFileName(sourceFile);
    if (format == FileFormat::Unknown) return false;
    const int pageCount = format == FileFormat::Tiff ? CountTiffPages(sourceFile) : 1;
    for (int page = 0; page < pageCount; ++page) {
        std::string target;
        MakeTargetName(sourceFile, page, pageCount, target);
        if (pageCount == 1) {
            Print(out, "Converting %s to %s ...", sourceFile.c_str(), target.c_str());
        } else {
            Print(out, "Converting page %d of %s to %s ...", page, sourceFile.c_str(),
                  target.c_str());
        }
        ConvertPage(out, sourceFile, page, target);
    }
    return true;
}

void BatchConverter::ConvertPage(std::ostream& out, const std::string& sourceFile, int page,
                                 const std::string& target) {
    if (!overwrite && FileExists(target)) {
        Print(out, "File already exits.\n");
        return;
    }
    if (!source_.Load(sourceFile, page)) {
        Print(out, "Failed to load.\n");
        return;
    }
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    ComputeTargetSize(source_.Width(), source_.Height(), targetWidth, targetHeight);
    if (IsTooLarge(targetWidth, targetHeight)) {
        Print(out, "Destination image size is %d*%d, which is too large.\n", targetWidth,
              targetHeight);
        return;
    }
    // An unchanged size would only copy every pixel word: the source is saved as it is.
    const bool sameSize = targetWidth == source_.Width() && targetHeight == source_.Height();
    if (!sameSize && !source_.ResampleInto(target_, targetWidth, targetHeight)) {
        Print(out, "Failed to resize.\n");
        return;
    }
    const PixelImage& result = sameSize ? source_ : target_;
    if (result.Save(target)) {
        Print(out, "Success.\n");
    } else {
        Print(out, "Failed to save to %s.\n", target.c_str());
    }
}

}  // namespace kv::converter
