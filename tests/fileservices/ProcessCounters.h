// What a soak watches in the process: open system handles, window-system objects, private memory.
#pragma once

#include <cstdio>

#ifdef _WIN32
#include "platform/win32/KvWindows.h"
// After KvWindows.h: the process memory record.
#include <psapi.h>
#else
#include <dirent.h>

#include <fstream>
#include <string>
#endif

namespace kv::fileservices::test {

struct ProcessCounters {
    long handles = 0;      // kernel handles (Windows) or open descriptors (posix)
    long gdiObjects = 0;   // 0 where the system does not count them
    long userObjects = 0;  // likewise
    long privateKb = 0;    // private bytes (Windows) or resident size (posix), in KB

    static ProcessCounters Now() {
        ProcessCounters now;
#ifdef _WIN32
        const HANDLE self = GetCurrentProcess();
        DWORD handles = 0;
        GetProcessHandleCount(self, &handles);
        now.handles = static_cast<long>(handles);
        now.gdiObjects = static_cast<long>(GetGuiResources(self, GR_GDIOBJECTS));
        now.userObjects = static_cast<long>(GetGuiResources(self, GR_USEROBJECTS));
        PROCESS_MEMORY_COUNTERS_EX memory = {};
        memory.cb = sizeof memory;
        GetProcessMemoryInfo(self, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                             sizeof memory);
        now.privateKb = static_cast<long>(memory.PrivateUsage / 1024);
#else
        if (DIR* fds = opendir("/proc/self/fd")) {
            while (readdir(fds) != nullptr) ++now.handles;
            closedir(fds);
        }
        std::ifstream status("/proc/self/status");
        for (std::string key; status >> key;) {
            if (key == "VmRSS:") {
                status >> now.privateKb;
                break;
            }
        }
#endif
        return now;
    }
};

}  // namespace kv::fileservices::test
