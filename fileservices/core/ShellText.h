// Pure text rules of the shortcut and file-dialog operations, kept apart from the system calls
// so that both targets can test them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace kv::fileservices {

struct ShortcutCommand {
    std::string target;
    std::string arguments;  // empty when there are none
};

// A line that begins with a double quote: the target runs to the next quote (or the end), the
// arguments are everything after that quote, blanks included. Otherwise the target runs to the
// first blank after the first character and the arguments follow the run of blanks.
ShortcutCommand SplitCommandLine(const std::string& line);

// The target's directory: up to its last backslash, keeping that backslash after "X:" so a
// drive root stays a root; empty when the target has no backslash.
std::string WorkingDirectoryOf(const std::string& target);

// Key path of a registry value: which predefined root it starts with (index in kRegistryRoots,
// 0, the classes root, when none) and the subkey without one leading and one trailing backslash.
constexpr const char* kRegistryRoots[] = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};
constexpr std::size_t kMaxSubkey = 263;
struct KeyPath {
    int root = 0;
    std::string subkey;
};
// False when the subkey part is longer than the registry operations accept.
bool ParseKeyPath(const std::string& path, KeyPath* out);

// The 1-based entry of a "description\npatterns\n..." filter text whose pattern list names
// ".<extension>" followed by ";" or a line feed (case ignored); 1 when none does or either text
// is null; 0 for an empty filter.
int FilterIndex(const char* filter, const char* extension);

// The system's file dialog copies the texts it is given into fixed buffers of 260 characters
// without checking: the initial directory, with "\*" appended, and the chosen path with "." and
// an extension appended (the default one, or the first pattern's of the selected filter entry).
// Texts that could overrun those buffers are not handed to it. The title and the filter's
// descriptions it keeps in memory of their own size: those go whole.
constexpr std::size_t kMaxDialogDirectory = 257;
constexpr std::size_t kMaxDialogExtension = 16;
// The directory when it fits the dialog, else null: the dialog then opens where it usually does.
const char* DialogDirectory(const char* directory);
// The default extension when it, and the extension of every entry's first pattern, is short
// enough for the dialog to append; else null, and the dialog appends no extension at all.
const char* DialogExtension(const char* filter, const char* extension);

// Select-file flags (WF_bSelectFile and the components' own dialogs).
enum SelectFileFlag : std::uint32_t {
    kSelectSave = 0x01,                // else the open dialog
    kSelectNoDirectoryCheck = 0x02,    // clear: the chosen directory must exist
    kSelectConfirmOrMustExist = 0x04,  // with 2 clear: ask before replacing; with 2 set: must exist
    kSelectHook = 0x08,
    kSelectFullPathIsName = 0x10,
    kSelectFullPathIsNameAndExtension = 0x20,
};

// A chosen path cut into its directory (no trailing separator), its name without extension and
// its extension without the dot; the full path is the chosen path, or what flags 0x10 and 0x20
// make of it (the name alone; name and extension joined by a dot).
struct ChosenPath {
    std::string fullPath;
    std::string directory;
    std::string name;
    std::string extension;
};
ChosenPath SplitChosenPath(const std::string& path, std::uint32_t flags);

}  // namespace kv::fileservices
