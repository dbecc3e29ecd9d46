#include "chart/output/SelectFileText.h"

#include <cctype>
#include <cstring>

namespace kv::chart {

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Whether the pattern list names ".ext" followed by ';' or the list's line feed.
bool PatternsName(const std::string& patterns, const std::string& dotExt) {
    for (std::size_t at = 0; at + dotExt.size() < patterns.size(); ++at) {
        const char after = patterns[at + dotExt.size()];
        if ((after == ';' || after == '\n') &&
            EqualNoCase(patterns.substr(at, dotExt.size()), dotExt))
            return true;
    }
    return false;
}

}  // namespace

std::uint32_t FilterIndex(const char* filter, const char* defaultExt) {
    if (filter == nullptr || defaultExt == nullptr) return 1;
    if (*filter == '\0') return 0;
    const std::string text(filter), dotExt = std::string(".") + defaultExt;
    std::uint32_t entry = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t descriptionEnd = text.find('\n', at);
        if (descriptionEnd == std::string::npos) break;
        std::size_t patternsEnd = text.find('\n', descriptionEnd + 1);
        // The line feed stays part of the pattern list: it ends the last pattern.
        patternsEnd = patternsEnd == std::string::npos ? text.size() : patternsEnd + 1;
        ++entry;
        if (PatternsName(text.substr(descriptionEnd + 1, patternsEnd - descriptionEnd - 1), dotExt))
            return entry;
        at = patternsEnd;
    }
    return 1;
}

std::string SystemFilter(const char* filter) {
    std::string text = filter != nullptr ? filter : "";
    for (char& c : text) {
        if (c == '\n') c = '\0';
    }
    return text;
}

std::string InitialFileName(const char* fileName, const char* directory) {
    std::string name = fileName != nullptr ? fileName : "";
    const std::size_t slash = name.rfind('\\');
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
    const bool hasExt = dot != std::string::npos && dot >= nameStart;
    out.name = chosen.substr(nameStart, (hasExt ? dot : chosen.size()) - nameStart);
    out.extension = hasExt ? chosen.substr(dot + 1) : "";
    out.fullPath = chosen;
    if (flags & kSelectPathWithoutExt)
        out.fullPath = chosen.substr(0, hasExt ? dot : chosen.size());
    if (flags & kSelectPathJoinExt) {
        const std::string base = chosen.substr(0, hasExt ? dot : chosen.size());
        out.fullPath = base + "." + out.extension;
    }
    return out;
}

}  // namespace kv::chart
