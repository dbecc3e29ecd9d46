// The common dialogs, the common controls, the shell and the component object system: the parts
// of the SDK that the lean <windows.h> leaves out, which must come after it. Every win32 source
// that needs them includes this header instead.
#pragma once

// clang-format off
#include "platform/win32/KvWindows.h"
#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>
// clang-format on

namespace kv::platform {

// The component object system for the length of one call.
class ComScope {
public:
    ComScope() : result_(CoInitialize(nullptr)) {}
    ~ComScope() {
        // A thread already in another apartment mode was not started by us: not ours to end.
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT result_;
};

// Sole owner of one reference to a component object's interface.
template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (ptr_) ptr_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    Interface* operator->() const { return ptr_; }
    Interface* get() const { return ptr_; }
    // For the calls that answer an interface through a pointer (CoCreateInstance).
    void** out() { return reinterpret_cast<void**>(&ptr_); }

private:
    Interface* ptr_ = nullptr;
};

}  // namespace kv::platform
