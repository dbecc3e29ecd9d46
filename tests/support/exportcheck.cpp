// exportcheck <dll> <names-file>: exit 0 when the DLL exports exactly the listed names.
#include <cstdio>

#include "PeExports.h"

// Exit code 1 means the lists differ; 2 means wrong usage or an input that could not be read, so a
// calling script can tell a mismatch from a failed check.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: exportcheck <dll> <names-file>\n");
        return 2;
    }
    auto actual = kv::test::ReadPeExportNames(argv[1]);
    auto expected = kv::test::ReadNameList(argv[2]);
    if (!actual || !expected) {
        // Only one path is reported: when both inputs fail, it is the DLL's.
        std::fprintf(stderr, "exportcheck: cannot read %s\n", actual ? argv[2] : argv[1]);
        return 2;
    }
    auto diff = kv::test::CompareExports(*actual, *expected);
    for (const auto& name : diff.missing) std::printf("missing: %s\n", name.c_str());
    for (const auto& name : diff.extra) std::printf("extra: %s\n", name.c_str());
    std::printf("%s: %zu exports, %s\n", argv[1], actual->size(),
                diff.Empty() ? "as listed" : "DIFFERENT from the list");
    return diff.Empty() ? 0 : 1;
}
