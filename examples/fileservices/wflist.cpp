// wflist <folder> <file>: lists a folder with WF_bFindFirst/WF_bFindNext, then reads a file
// through a KV551FIC handle and prints its first lines.
#include <cstdio>
#include <string>

#include "fileservices/FileServices.h"
#include "platform/win32/KvWindows.h"

namespace {

// Looks up an export and gives it the type of the declared function passed as the third argument,
// whose value is not used. The result is null when the library has no such name.
template <typename Function>
Function* Bind(HMODULE library, const char* name, Function*) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Loads the DLL on construction and frees it on destruction. Pointers made by Bind are valid only
// while this object lives, and it is passed by reference because a copy would free the module
// again.
struct Library {
    HMODULE module = LoadLibraryA("KV551FIC.dll");
    ~Library() {
        if (module) FreeLibrary(module);
    }
};

// Defines a local pointer named after the function with an underscore added; a variable called
// `library` must be in scope.
#define KV_BIND(name) auto name##_ = Bind(library.module, #name, &name)

// Returns 1 only when a needed function is missing. A folder in which nothing is found prints just
// the heading and returns 0.
int ListFolder(const Library& library, const std::string& folder) {
    KV_BIND(WF_bFindFirst);
    KV_BIND(WF_bFindNext);
    KV_BIND(WF_bFindClose);
    KV_BIND(WF_bIsDirectory);
    if (!WF_bFindFirst_ || !WF_bFindNext_ || !WF_bFindClose_ || !WF_bIsDirectory_) return 1;

    std::printf("Contents of %s:\n", folder.c_str());
    const std::string pattern = folder + "\\*.*";
    // Filter 0x10 passes subdirectories only, filter 0 ordinary files only.
    for (std::uint16_t filter : {std::uint16_t(0x10), std::uint16_t(0)}) {
        // Each filter gets a fresh, zeroed search record, which is closed before the next search
        // starts.
        WF_stFIND find{};
        for (WfBool more = WF_bFindFirst_(pattern.c_str(), &find, filter); more;
             more = WF_bFindNext_(&find)) {
            const WF_stDATETIME& t = find.time;
            std::printf("  %04d-%02d-%02d %02d:%02d  %10lu  %-5s %s\n", t.year, t.month, t.day,
                        t.hour, t.minute, static_cast<unsigned long>(find.size),
                        WF_bIsDirectory_(&find) ? "<DIR>" : "", find.name);
        }
        WF_bFindClose_(&find);
    }
    return 0;
}

int ReadFile(const Library& library, const std::string& path) {
    KV_BIND(WF_bInitModule);
    KV_BIND(WF_bFinModule);
    KV_BIND(WF_bOpenFile);
    KV_BIND(WF_bReadFile);
    KV_BIND(WF_bCloseFile);
    KV_BIND(WF_dwFicSize);
    KV_BIND(WF_lGetLastError);
    if (!WF_bInitModule_ || !WF_bOpenFile_ || !WF_bReadFile_ || !WF_bCloseFile_) return 1;

    WF_bInitModule_(0, 0, nullptr);
    WfHandle handle = -1;
    if (!WF_bOpenFile_(path.c_str(), kWfRead | kWfMustExist, &handle)) {
        std::printf("WF_bOpenFile(%s) failed, last error %ld\n", path.c_str(),
                    static_cast<long>(WF_lGetLastError_()));
        WF_bFinModule_();
        return 1;
    }
    std::printf("\n%s opened as handle %d, %lu bytes; its first 400 bytes:\n", path.c_str(), handle,
                static_cast<unsigned long>(WF_dwFicSize_(handle)));
    // One byte more than is read, zeroed, so the text stays terminated. Printing stops after `got`
    // characters or at the first zero byte, whichever comes first.
    char buffer[401] = {};
    std::uint32_t got = 0;
    WF_bReadFile_(handle, buffer, 400, &got);
    std::printf("%.*s\n", static_cast<int>(got), buffer);
    WF_bCloseFile_(handle);
    WF_bFinModule_();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wflist <folder> <file>\n");
        return 2;
    }
    Library library;
    if (!library.module) {
        std::fprintf(stderr, "wflist: KV551FIC.dll not found\n");
        return 1;
    }
    // Run in a statement of its own, so the listing comes before the file's text; the operands of
    // | have no fixed order. Both steps run even if the first fails, and the exit status is 1 if
    // either did.
    int status = ListFolder(library, argv[1]);
    return status | ReadFile(library, argv[2]);
}
