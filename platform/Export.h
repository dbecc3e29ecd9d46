// How the host and the JVM call into our libraries, and which entry points a library shows them.
// Every exported entry point of every DLL, and every command, uses these two macros.
#pragma once

// The callee removes its arguments from the stack: what the 32-bit host and a 32-bit JVM expect
// of every entry point, command and callback. Other targets have one convention only.
#if defined(_WIN32) && !defined(_WIN64)
#define KV_STDCALL __stdcall
#else
#define KV_STDCALL
#endif

// Entry points of a native library stay visible when the rest is built hidden; on win32 each
// DLL's .def file decides what it exports.
#if defined(_WIN32)
#define KV_EXPORT
#else
#define KV_EXPORT __attribute__((visibility("default")))
#endif
