// A component library loaded by path: LoadLibrary on win32, dlopen natively.
#pragma once

#include <string>

namespace kvhost {

class Library {
public:
    Library() = default;
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Loads the library; on failure `error` says why.
    bool Open(const std::string& path, std::string& error);
    void Close();
    void* Symbol(const char* name) const;
    // What the host puts in a parameter block as the instance handle: the module handle on
    // win32; 0 natively, where a component answers 0 with its own resources.
    void* Instance() const;
    bool IsOpen() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};

}  // namespace kvhost
