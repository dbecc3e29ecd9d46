// A loaded shared library, found by the platform's own search when given a bare name.
#pragma once

#include <string>

namespace kv::java {

class SharedLibrary {
public:
    SharedLibrary() = default;
    // Null on failure; `error` then holds the loader's reason when the platform gives one.
    static SharedLibrary Open(const std::string& name, std::string* error = nullptr);
    // Adopts a handle that someone else opened (the caller's own reference).
    static SharedLibrary Adopt(void* handle) { return SharedLibrary(handle); }

    SharedLibrary(SharedLibrary&& other) noexcept : handle_(other.handle_) {
        other.handle_ = nullptr;
    }
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary() { Close(); }

    explicit operator bool() const { return handle_ != nullptr; }
    void* Handle() const { return handle_; }
    void* Symbol(const char* name) const;
    void Close() noexcept;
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

inline SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

}  // namespace kv::java
