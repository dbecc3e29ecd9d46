// The chart component's own select-file operation: the system's open or save dialog, with the
// chart's flags, filter handling and (flag 8) its explorer-style hook.
#pragma once

#include <cstdint>
#include <string>

namespace kv::chart {

// Message the hook posts to its dialog once it has started, to select the file named in the
// file name box in the dialog's list.
inline constexpr unsigned kSelectInListMessage = 1524;
// Message the hook sends to the dialog's owner with the newly selected path.
inline constexpr unsigned kSelectionChangedMessage = 1624;
// Dialog template of the hook's explorer-style dialog, in the component's resources.
inline constexpr int kSelectFileTemplate = 101;

struct SelectFileRequest {
    const char* module = nullptr;  // module holding the dialog template; null: the owner's
    std::string directory;         // in: initial directory; out: the chosen directory
    const char* filter = nullptr;  // "description\npatterns\n" entries
    std::string fileName;          // in: initial name; out: chosen name without extension
    const char* title = nullptr;
    std::string defaultExt;   // in: default extension; out: chosen extension
    std::uint32_t flags = 0;  // SelectFileFlag values
    std::string fullPath;     // out
};

// True when the user chose a file; cancelled or failed: the outputs are emptied.
bool SelectFile(SelectFileRequest& request);

}  // namespace kv::chart
