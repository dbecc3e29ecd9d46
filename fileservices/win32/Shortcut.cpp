// Shell shortcuts (.lnk files) written through the shell-link interface.
#include <string>
#include <vector>

#include "fileservices/FileServices.h"
#include "fileservices/core/LayerState.h"
#include "fileservices/core/ShellText.h"
#include "platform/win32/Shell.h"

using namespace kv::fileservices;

namespace {

using kv::platform::ComRef;
using kv::platform::ComScope;

// Tries the folder shared by all users first and the user's own only if that fails. FALSE means a
// missing folder is not created. The result ends in a backslash, or is empty when neither is
// available.
std::string SpecialFolder(int common, int personal) {
    char path[MAX_PATH] = {};
    if (SHGetSpecialFolderPathA(nullptr, path, common, FALSE) ||
        SHGetSpecialFolderPathA(nullptr, path, personal, FALSE)) {
        return std::string(path) + "\\";
    }
    return {};
}

// Other kinds give an empty base, so that folderName alone decides the place.
std::string BaseFolder(std::int32_t kind) {
    if (kind == 1) return SpecialFolder(CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS);
    if (kind == 2) return SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY);
    return {};
}

// With kind 0, folder "C:\Links" and name "Tool" the result is "C:\Links\Tool.lnk". With kind 1 or
// 2 the folder name is appended to the special folder. When both are empty the name stays relative
// to the current directory.
std::string LinkFileName(const char* folderName, std::int32_t kind, const char* linkName) {
    std::string path = BaseFolder(kind) + (folderName ? folderName : "");
    if (!path.empty() && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // Creates the last level only. A failure is not reported here but surfaces when the link
        // is saved.
        CreateDirectoryA(path.c_str(), nullptr);
    }
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + (linkName ? linkName : "") + ".lnk";
}

std::wstring Wide(const std::string& text) {
    // The length -1 makes the system count the ending 0 too, so both calls agree on the size.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    // At least one zeroed element keeps the return below valid; a failed conversion then gives an
    // empty text.
    std::vector<wchar_t> wide(length > 0 ? length : 1);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    return wide.data();
}

// Each step runs only while the earlier ones succeeded, so the result is that of the first
// failure. Arguments and working directory are set only when the command line yields them.
HRESULT DescribeLink(IShellLinkA* link, const char* commandLine, const char* iconFile) {
    const ShortcutCommand command = SplitCommandLine(commandLine ? commandLine : "");
    HRESULT result = S_OK;
    if (!command.arguments.empty()) result = link->SetArguments(command.arguments.c_str());
    if (SUCCEEDED(result)) result = link->SetPath(command.target.c_str());
    const std::string directory = WorkingDirectoryOf(command.target);
    if (SUCCEEDED(result) && !directory.empty())
        result = link->SetWorkingDirectory(directory.c_str());
    if (SUCCEEDED(result) && iconFile) result = link->SetIconLocation(iconFile, 1);
    return result;
}

WfBool CreateShortcut(const char* folderName, std::int32_t kind, const char* linkName,
                      const char* commandLine, const char* iconFile) {
    // Locals are destroyed in reverse order, so both interface references are released before the
    // COM scope ends.
    ComScope com;
    ComRef<IShellLinkA> link;
    ComRef<IPersistFile> file;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkA, link.out());
    // Both interfaces belong to one object: what is set through the link is what the file
    // interface saves.
    if (SUCCEEDED(result)) result = link->QueryInterface(IID_IPersistFile, file.out());
    if (SUCCEEDED(result)) result = DescribeLink(link.get(), commandLine, iconFile);
    if (SUCCEEDED(result)) {
        // Built only after the link has been described, because LinkFileName may create a folder;
        // an earlier failure leaves the disk untouched. The save interface takes wide text.
        const std::wstring name = Wide(LinkFileName(folderName, kind, linkName));
        result = file->Save(name.c_str(), TRUE);
    }
    if (FAILED(result)) {
        // Both readers of the reason get it: the system's last error and the layer's.
        SetLastError(static_cast<DWORD>(result));
        // The number is the whole HRESULT: access denied appears as 0x80070005, not as the plain
        // system code 5.
        RecordError(static_cast<DWORD>(result));
        return 0;
    }
    ClearError();
    return 1;
}

}  // namespace

extern "C" WfBool KV_STDCALL WF_bCreeRaccourci(const char* folderName, std::int32_t folderKind,
                                               const char* linkName, const char* commandLine,
                                               const char* iconFile) {
    return GuardBoundary<WfBool>(
        0, [&] { return CreateShortcut(folderName, folderKind, linkName, commandLine, iconFile); });
}
