// Owners for every kind of system handle the components take, so that every path gives them
// back, in the right order, exactly once.
#pragma once

#include <utility>

#include "platform/win32/KvWindows.h"

namespace kv::platform {

// Sole owner of one handle, released by `Traits::Close` when the owner goes. `Traits` names the
// handle type and the value that means "none" (not always null: a find handle uses
// INVALID_HANDLE_VALUE).
template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Traits::None(); }
    // Hands the handle over to someone else (the system, a caller) who will release it.
    Handle release() noexcept { return std::exchange(handle_, Traits::None()); }
    void reset(Handle handle = Traits::None()) noexcept {
        const Handle old = std::exchange(handle_, handle);
        if (old != Traits::None()) Traits::Close(old);
    }
    // For functions that answer the handle through a pointer (RegOpenKeyEx): the old one goes.
    Handle* put() noexcept {
        reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::None();
};

// Handles whose "none" is null, released by `closer`.
template <class H, auto closer>
struct NullIsNone {
    using Handle = H;
    static constexpr Handle None() { return nullptr; }
    static void Close(Handle handle) { closer(handle); }
};

// Handles whose "none" is INVALID_HANDLE_VALUE (what FindFirstFile and CreateFile answer on
// failure), released by `closer`.
template <auto closer>
struct InvalidIsNone {
    using Handle = HANDLE;
    static Handle None() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle handle) { closer(handle); }
};

// A GDI object (bitmap, font, pen, brush, region) created for one use.
template <class T>
using GdiObject = UniqueHandle<NullIsNone<T, &DeleteObject>>;
// A recorded (or loaded) Windows metafile.
using Metafile = UniqueHandle<NullIsNone<HMETAFILE, &DeleteMetaFile>>;
// A device context we created (memory, printer, information): DeleteDC.
using OwnedDC = UniqueHandle<NullIsNone<HDC, &DeleteDC>>;
using RegistryKey = UniqueHandle<NullIsNone<HKEY, &RegCloseKey>>;
using GlobalMemory = UniqueHandle<NullIsNone<HGLOBAL, &GlobalFree>>;
using FindHandle = UniqueHandle<InvalidIsNone<&FindClose>>;
// A file, device or directory from CreateFile.
using FileHandle = UniqueHandle<InvalidIsNone<&CloseHandle>>;
// Events, threads, processes: the other handles CloseHandle releases, null when none.
using KernelHandle = UniqueHandle<NullIsNone<HANDLE, &CloseHandle>>;

// Opens `root\subkey`; an empty key on failure, with the reason in `*error` when asked for.
inline RegistryKey OpenRegistryKey(HKEY root, const char* subkey, REGSAM access,
                                   LONG* error = nullptr) {
    RegistryKey key;
    const LONG result = RegOpenKeyExA(root, subkey, 0, access, key.put());
    if (result != ERROR_SUCCESS) key.release();
    if (error != nullptr) *error = result;
    return key;
}

// A movable global memory block of `size` zeroed bytes; empty when the system has none left.
inline GlobalMemory AllocateGlobal(SIZE_T size) {
    return GlobalMemory(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
}

// A global memory block locked for the guard's lifetime: `data()` is its address, null when the
// block could not be locked (a null or discarded block).
class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL block) noexcept : block_(block), data_(GlobalLock(block)) {}
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    ~GlobalLockGuard() {
        if (data_ != nullptr) GlobalUnlock(block_);
    }
    void* data() const noexcept { return data_; }
    template <class T>
    T* as() const noexcept {
        return static_cast<T*>(data_);
    }

private:
    HGLOBAL block_;
    void* data_;
};

// A window's (or, for a null window, the screen's) device context from GetDC.
class WindowDC {
public:
    explicit WindowDC(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    HDC get() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a device context and selects the previous one back at the end, so the
// object can be deleted afterwards (GDI refuses to delete a selected object). Declare the guard
// after the owner of the object it selects, so that it goes first.
class SelectionGuard {
public:
    SelectionGuard(HDC dc, HGDIOBJ object) noexcept
        : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;
    ~SelectionGuard() {
        if (ok()) SelectObject(dc_, previous_);
    }
    bool ok() const noexcept { return previous_ != nullptr && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The device settings a print dialog hands back (PRINTDLG's hDevMode and hDevNames): ours to
// free once the dialog returns, whatever we do with its device context. Takes them out of the
// dialog's record, which then holds none.
class PrintDialogBlocks {
public:
    PrintDialogBlocks(HGLOBAL& devMode, HGLOBAL& devNames) noexcept
        : devMode_(std::exchange(devMode, nullptr)), devNames_(std::exchange(devNames, nullptr)) {}

private:
    GlobalMemory devMode_;
    GlobalMemory devNames_;
};

// Keeps the system's critical-error boxes ("insert a disk", "drive not ready", a missing DLL)
// away for the guard's lifetime, and puts the caller's error mode back on every path.
class ErrorModeGuard {
public:
    explicit ErrorModeGuard(UINT mode = SEM_FAILCRITICALERRORS) noexcept
        : previous_(SetErrorMode(mode)) {}
    ~ErrorModeGuard() { SetErrorMode(previous_); }
    ErrorModeGuard(const ErrorModeGuard&) = delete;
    ErrorModeGuard& operator=(const ErrorModeGuard&) = delete;

private:
    UINT previous_;
};

}  // namespace kv::platform
