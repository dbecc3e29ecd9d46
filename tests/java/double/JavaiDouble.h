// Control of the test-double Java runtime: what it was asked, and how it should answer.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define KV_DOUBLE_CALL __stdcall
#else
#define KV_DOUBLE_CALL
#endif

extern "C" {
// Every call the double received, one per line.
using DoubleLogFn = const char*(KV_DOUBLE_CALL*)();
// Sets a behaviour: "defaults" and "create" results, "noClass" (FindClass fails for every
// name), "noMain", "noString", "throw" (main leaves an exception pending). "reset" clears the
// log and every behaviour.
using DoubleSetFn = void(KV_DOUBLE_CALL*)(const char* what, std::int32_t value);
}
