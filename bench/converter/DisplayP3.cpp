// Writes the Display P3 profile of batch.sh's tagged photos to the file named by the argument.
#include <cstdio>

#include "tests/converter/DisplayP3Profile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: converter_display_p3 <profile.icc>\n");
        return 2;
    }
    return SaveDisplayP3Profile(argv[1]) ? 0 : 1;
}
