// A loaded shared library (a DLL on win32, a .so natively), closed with its owner.
#pragma once

#include <string>

namespace kv::platform {

class SharedLibrary {
public:
    SharedLibrary() = default;
    // Found by the platform's own search when `name` is bare. Empty on failure; `error` then
    // holds the loader's reason. No system error box appears for a missing library.
    static SharedLibrary Open(const std::string& name, std::string* error = nullptr);
    // The library in that very file: a bare name means the current folder, where the dynamic
    // loader's search would look in the system's library folders instead.
    static SharedLibrary OpenFile(const std::string& path, std::string* error = nullptr);
    // Adopts a handle that someone else opened (the caller's own reference).
    static SharedLibrary Adopt(void* handle) { return SharedLibrary(handle); }

    SharedLibrary(SharedLibrary&& other) noexcept : handle_(other.Release()) {}
    SharedLibrary& operator=(SharedLibrary&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.Release();
        }
        return *this;
    }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary() { Close(); }

    explicit operator bool() const { return handle_ != nullptr; }
    void* Handle() const { return handle_; }
    void* Symbol(const char* name) const;
    // What a host hands a component as its instance: the module handle on win32, where the
    // component finds its resources through it; null natively, where a component answers null
    // with its own message table.
    void* Instance() const;
    void Close() noexcept;
    // The file of the loaded library (or program) that holds `address`: code or data of it, or on
    // win32 its module handle. Empty when no loaded image holds the address.
    static std::string PathOf(const void* address);

    // Keeps the library in the process for good: code in it may still run (a live JVM).
    void* Release() noexcept {
        void* handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

}  // namespace kv::platform
