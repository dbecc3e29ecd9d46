/*
 * Cuts and checks the texts that shortcuts, registry paths and file dialogs work with, using
 * strings alone and no system call. The shortcut rules split a command line and derive a directory
 * from a target; the registry rule separates a root from its subkey. The dialog rules walk a
 * filter text of alternating description and pattern lines, either to find the entry for an
 * extension or to refuse texts too long for the dialog. The functions share no state, so they can
 * be called in any order.
 */
#include "fileservices/core/ShellText.h"

#include <cctype>
#include <cstring>

namespace kv::fileservices {

// The text "C:\a b.exe" /x, quotes included, gives the target C:\a b.exe and arguments that keep
// their leading blank. Unquoted, app followed by three blanks and /x gives app and /x.
ShortcutCommand SplitCommandLine(const std::string& line) {
    if (!line.empty() && line[0] == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string::npos) return {line.substr(1), {}};
        return {line.substr(1, close - 1), line.substr(close + 1)};
    }
    // The search starts at the second character, so a leading blank becomes part of the target
    // instead of leaving it empty.
    const std::size_t blank = line.empty() ? std::string::npos : line.find(' ', 1);
    if (blank == std::string::npos) return {line, {}};
    const std::size_t arguments = line.find_first_not_of(' ', blank);
    return {line.substr(0, blank),
            arguments == std::string::npos ? std::string{} : line.substr(arguments)};
}

std::string WorkingDirectoryOf(const std::string& target) {
    const std::size_t slash = target.rfind('\\');
    if (slash == std::string::npos) return {};
    const bool afterDrive = slash == 2 && target[1] == ':';
    return target.substr(0, afterDrive ? slash + 1 : slash);
}

bool ParseKeyPath(const std::string& path, KeyPath* out) {
    KeyPath parsed;
    std::string rest = path;
    for (int i = 0; i < static_cast<int>(std::size(kRegistryRoots)); ++i) {
        const std::size_t length = std::strlen(kRegistryRoots[i]);
        if (path.compare(0, length, kRegistryRoots[i]) == 0) {
            parsed.root = i;
            rest = path.substr(length);
            break;
        }
    }
    if (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
    // Tests for empty again because a rest of just one backslash was used up by the line above.
    if (!rest.empty() && rest.back() == '\\') rest.pop_back();
    if (rest.size() > kMaxSubkey) return false;
    parsed.subkey = rest;
    *out = parsed;
    return true;
}

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char can have for accented
        // letters.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Does the pattern list name "." + extension, followed by ";" or the list's line feed?
bool NamesExtension(const std::string& patterns, const std::string& wanted) {
    // Tries every dot in turn. In "*.txt;*.c" plus line feed, looking for "c", the first dot is
    // followed by "t" and then "x", which ends no pattern; the second is followed by "c" and the
    // line feed, a match.
    for (std::size_t at = patterns.find('.'); at != std::string::npos;
         at = patterns.find('.', at + 1)) {
        const std::size_t end = at + 1 + wanted.size();
        // Later dots leave even less room, so the search can stop here.
        if (end >= patterns.size()) return false;
        const char after = patterns[end];
        if ((after == ';' || after == '\n') &&
            EqualNoCase(patterns.substr(at + 1, wanted.size()), wanted)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// For the lines C, *.c, Text, *.txt and the extension TXT the result is 2. Null is tested before
// empty, so an empty filter with a null extension gives 1, not 0.
int FilterIndex(const char* filter, const char* extension) {
    if (!filter || !extension) return 1;
    if (!*filter) return 0;
    const std::string text = filter;
    int entry = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t descriptionEnd = text.find('\n', at);
        // A description without a pattern line after it is no entry and ends the search.
        if (descriptionEnd == std::string::npos) break;
        const std::size_t patternsEnd = text.find('\n', descriptionEnd + 1);
        // The list keeps its line feed, if any: it ends a pattern just as ";" does.
        const std::string patterns = text.substr(
            descriptionEnd + 1,
            patternsEnd == std::string::npos ? std::string::npos : patternsEnd - descriptionEnd);
        if (NamesExtension(patterns, extension)) return entry;
        if (patternsEnd == std::string::npos) break;
        at = patternsEnd + 1;
        ++entry;
    }
    return 1;
}

// The limit of 257 characters leaves room for the two appended characters and the terminating
// null: 257 + 2 + 1 = 260.
const char* DialogDirectory(const char* directory) {
    return directory && std::strlen(directory) <= kMaxDialogDirectory ? directory : nullptr;
}

namespace {

// The extension the dialog would take from a pattern list: after the last '.' of its first
// pattern.
std::size_t FirstPatternExtensionLength(const std::string& patterns) {
    // For "*.tar.gz;*.c" the first pattern is "*.tar.gz" and the length is 2, that of "gz".
    const std::string first = patterns.substr(0, patterns.find(';'));
    const std::size_t dot = first.rfind('.');
    return dot == std::string::npos ? 0 : first.size() - dot - 1;
}

// Checks every entry, since the user may select any of them in the dialog. A null filter has no
// entries and fits.
bool PatternExtensionsFit(const char* filter) {
    const std::string text = filter ? filter : "";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t descriptionEnd = text.find('\n', at);
        if (descriptionEnd == std::string::npos) break;
        const std::size_t patternsEnd = text.find('\n', descriptionEnd + 1);
        // The line feed is left out here, unlike in FilterIndex, because it would count as part of
        // the extension's length.
        const std::string patterns =
            text.substr(descriptionEnd + 1, patternsEnd == std::string::npos
                                                ? std::string::npos
                                                : patternsEnd - descriptionEnd - 1);
        if (FirstPatternExtensionLength(patterns) > kMaxDialogExtension) return false;
        if (patternsEnd == std::string::npos) break;
        at = patternsEnd + 1;
    }
    return true;
}

}  // namespace

const char* DialogExtension(const char* filter, const char* extension) {
    if (!extension || std::strlen(extension) > kMaxDialogExtension) return nullptr;
    return PatternExtensionsFit(filter) ? extension : nullptr;
}

// C:\dir\a.tar.gz gives directory C:\dir, name a.tar and extension gz. The dot is looked for only
// after the last separator, so a dot in a directory name does not start an extension.
ChosenPath SplitChosenPath(const std::string& path, std::uint32_t flags) {
    ChosenPath parts;
    const std::size_t slash = path.find_last_of("\\/");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash != std::string::npos) parts.directory = path.substr(0, slash);
    const std::size_t dot = file.rfind('.');
    parts.name = dot == std::string::npos ? file : file.substr(0, dot);
    if (dot != std::string::npos) parts.extension = file.substr(dot + 1);
    parts.fullPath = path;
    if (flags & kSelectFullPathIsName) parts.fullPath = parts.name;
    // Tested last, so this form wins when both flags are set.
    if (flags & kSelectFullPathIsNameAndExtension)
        parts.fullPath = parts.name + "." + parts.extension;
    return parts;
}

}  // namespace kv::fileservices
