// A file written through the classic _lcreat/_lwrite calls (normal attributes, existing content
// discarded), closed on every path.
#pragma once

#include <cstdint>

#include "platform/win32/KvWindows.h"

namespace kv::chart {

class LFile {
public:
    explicit LFile(const char* path) : file_(_lcreat(path, 0)) {}
    LFile(const LFile&) = delete;
    LFile& operator=(const LFile&) = delete;
    ~LFile() {
        if (ok()) _lclose(file_);
    }
    bool ok() const { return file_ != HFILE_ERROR; }
    bool Write(const void* data, std::uint32_t size) {
        return _lwrite(file_, static_cast<LPCCH>(data), size) == size;
    }

private:
    HFILE file_;
};

}  // namespace kv::chart
