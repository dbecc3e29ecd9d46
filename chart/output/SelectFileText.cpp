/*
 * Converts between a caller's texts and the forms a file dialog uses: filters and initial names
 * going in, the chosen path coming out in pieces.
 */
#include "chart/output/SelectFileText.h"

#include <cctype>
#include <cstring>

#include "fileservices/core/ShellText.h"

namespace kv::chart {

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for most negative values, which a plain char can hold, hence the
        // casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

// The chart's dialog picks its filter entry by the same rule as the file-services one.
std::uint32_t FilterIndex(const char* filter, const char* defaultExt) {
    return static_cast<std::uint32_t>(fileservices::FilterIndex(filter, defaultExt));
}

std::string SystemFilter(const char* filter) {
    std::string text = filter != nullptr ? filter : "";
    for (char& c : text) {
        // The text now holds several zero-ended pieces, so code that reads it as one C string
        // stops after the first description.
        if (c == '\n') c = '\0';
    }
    return text;
}

std::string InitialFileName(const char* fileName, const char* directory) {
    std::string name = fileName != nullptr ? fileName : "";
    const std::size_t slash = name.rfind('\\');
    // C:\Charts\a.bmp with directory c:\charts becomes a.bmp; a directory ending in a backslash
    // does not match, and the name stays whole.
    if (slash != std::string::npos && directory != nullptr &&
        EqualNoCase(name.substr(0, slash), directory))
        name.erase(0, slash + 1);
    return name;
}

ChosenPath SplitChosenPath(const std::string& chosen, std::uint32_t flags) {
    ChosenPath out;
    const std::size_t slash = chosen.find_last_of("\\/");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    out.directory = slash == std::string::npos ? "" : chosen.substr(0, slash);
    const std::size_t dot = chosen.rfind('.');
    // A dot before the name belongs to a directory: in C:\v1.2\chart the dot is at 5 and the name
    // starts at 8, so there is no extension.
    const bool hasExt = dot != std::string::npos && dot >= nameStart;
    out.name = chosen.substr(nameStart, (hasExt ? dot : chosen.size()) - nameStart);
    out.extension = hasExt ? chosen.substr(dot + 1) : "";
    out.fullPath = chosen;
    if (flags & kSelectPathWithoutExt)
        out.fullPath = chosen.substr(0, hasExt ? dot : chosen.size());
    // Tested second, so it wins when both flags are set.
    if (flags & kSelectPathJoinExt) {
        const std::string base = chosen.substr(0, hasExt ? dot : chosen.size());
        out.fullPath = base + "." + out.extension;
    }
    return out;
}

}  // namespace kv::chart
