// The text side of the chart's select-file operation: filter index, the initial file name, and
// how a chosen path is split into the caller's outputs. Portable, so it is table-tested natively.
#pragma once

#include <cstdint>
#include <string>

namespace kv::chart {

// Select-file flags.
enum SelectFileFlag : std::uint32_t {
    kSelectSave = 0x1,
    kSelectNoDirCheck = 0x2,     // clear: the directory must exist
    kSelectPromptOrExist = 0x4,  // with 2 clear: ask before replacing; with 2 set: must exist
    kSelectHook = 0x8,
    kSelectPathWithoutExt = 0x10,
    kSelectPathJoinExt = 0x20,
};

// 1-based number of the first "description\npatterns\n" entry whose pattern list names
// ".<ext>" followed by ';' or a line feed (case ignored); 1 when none matches or either text is
// null, 0 when the filter is empty.
std::uint32_t FilterIndex(const char* filter, const char* defaultExt);

// The filter as the system wants it: every line feed becomes a 0 byte (the string keeps them).
std::string SystemFilter(const char* filter);

// The dialog's initial file name: the given name, reduced to the part after its last backslash
// when the part before equals the initial directory (case ignored).
std::string InitialFileName(const char* fileName, const char* directory);

struct ChosenPath {
    std::string fullPath;   // after flags 0x10 / 0x20
    std::string directory;  // without a trailing separator
    std::string name;       // without extension
    std::string extension;  // without the dot, empty when none
};

ChosenPath SplitChosenPath(const std::string& chosen, std::uint32_t flags);

}  // namespace kv::chart
