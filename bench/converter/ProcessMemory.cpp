// A program's memory as Windows counts it, read at set points of a batch. Starts the command
// line given after the marks, passes its output (standard output and error, through one pipe) on
// to ours unchanged and counts its progress lines, those holding "...". When the count reaches a
// mark, it writes the child's counters from GetProcessMemoryInfo to standard error; when the
// child's output ends, the highest figures seen. Exits with the child's exit status.
// Usage: ProcessMemory <mark>[,<mark>...] <program> [arguments...]
// Built by corrupt.sh beside this file, for the architecture of the Windows build it measures.
//
// Wine 8 counts another process in wineserver from /proc/<pid>/status: PagefileUsage = RssAnon +
// VmSwap, WorkingSetSize = VmRSS, PeakWorkingSetSize = VmHWM, PeakPagefileUsage = PagefileUsage.
// Its GetProcessMemoryInfo answers the short record (cb) without PrivateUsage; Windows documents
// PrivateUsage as the same commit charge as PagefileUsage, which is taken then. Wine keeps no
// peak of it, and what it answers while the child ends is a process half gone, so the counters
// are read at every progress line and the peak private figure printed is the highest of those.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

// After <windows.h>, which it needs.
#include <psapi.h>

namespace {

using kv::platform::KernelHandle;

// One argument as the C runtime's parser reads it back: quoted when it holds a blank or a quote,
// with the backslashes before a quote (or before the closing quote) doubled.
std::string Quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

double Megabytes(SIZE_T bytes) {
    return bytes / (1024.0 * 1024.0);
}

struct Readings {
    PROCESS_MEMORY_COUNTERS_EX last{};
    SIZE_T highestPrivate = 0;
    bool any = false;

    bool Read(HANDLE process) {
        PROCESS_MEMORY_COUNTERS_EX counters{};
        counters.cb = sizeof counters;
        if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                  sizeof counters))
            return false;
        if (counters.cb < sizeof counters) counters.PrivateUsage = counters.PagefileUsage;
        last = counters;
        highestPrivate = std::max(highestPrivate, counters.PrivateUsage);
        any = true;
        return true;
    }
};

std::vector<long> Marks(const char* text) {
    std::vector<long> marks;
    for (char* end = nullptr;; text = end + 1) {
        marks.push_back(std::strtol(text, &end, 10));
        if (*end != ',') break;
    }
    return marks;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ProcessMemory <mark>[,<mark>...] <program> [arguments...]\n");
        return 2;
    }
    const std::vector<long> marks = Marks(argv[1]);
    std::string commandLine;
    for (int i = 2; i < argc; ++i) commandLine += (i > 2 ? " " : "") + Quoted(argv[i]);

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return 2;
    KernelHandle output(readEnd), childOutput(writeEnd);
    SetHandleInformation(output.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = childOutput.get();
    startup.hStdError = childOutput.get();
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started)) {
        std::fprintf(stderr, "ProcessMemory: cannot start %s (error %lu)\n", argv[2],
                     GetLastError());
        return 2;
    }
    KernelHandle process(started.hProcess), thread(started.hThread);
    // Only the child holds the write end now: its output ends when the child does.
    childOutput.reset();

    const HANDLE ourOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    Readings readings;
    long lines = 0;
    int dots = 0;
    bool progress = false;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(output.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        DWORD written = 0;
        WriteFile(ourOutput, buffer, got, &written, nullptr);
        for (DWORD i = 0; i < got; ++i) {
            const char c = buffer[i];
            dots = c == '.' ? dots + 1 : 0;
            progress = progress || dots >= 3;
            if (c != '\n' || !progress) continue;
            progress = false;
            ++lines;
            if (readings.Read(process.get()) && std::count(marks.begin(), marks.end(), lines)) {
                const PROCESS_MEMORY_COUNTERS_EX& now = readings.last;
                std::fprintf(stderr,
                             "at line %ld: PrivateUsage %.1f MB, WorkingSetSize %.1f MB, "
                             "PeakPagefileUsage %.1f MB\n",
                             lines, Megabytes(now.PrivateUsage), Megabytes(now.WorkingSetSize),
                             Megabytes(now.PeakPagefileUsage));
            }
        }
    }
    WaitForSingleObject(process.get(), INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.get(), &status);
    if (readings.any)
        std::fprintf(stderr,
                     "peak over %ld lines: PrivateUsage %.1f MB (highest reading), "
                     "PeakWorkingSetSize %.1f MB, PeakPagefileUsage %.1f MB (at the last line)\n",
                     lines, Megabytes(readings.highestPrivate),
                     Megabytes(readings.last.PeakWorkingSetSize),
                     Megabytes(readings.last.PeakPagefileUsage));
    return static_cast<int>(status);
}
