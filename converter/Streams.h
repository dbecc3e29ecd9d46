#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "converter/FileSystem.h"

// Buffered streams over the file system layer, in the shape the image library's I/O callbacks
// want: read, write, seek (SEEK_SET, SEEK_CUR, SEEK_END) and tell.
namespace kv::converter {

// One reader of a source file. Readers of one file share its handle but not a position, so the
// pages of a file can be decoded at the same time from the one handle opened for it.
class InputStream {
public:
    explicit InputStream(std::shared_ptr<const File> file);
    ~InputStream();
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    size_t Read(void* data, size_t size);  // short at the end of the file or on a read error
    bool Seek(int64_t offset, int origin);
    int64_t Tell() const { return int64_t(position_); }
    // The four bytes at `at` read as `bytes`: the TIFF chain then starts at another directory.
    void Overlay(uint64_t at, const unsigned char (&bytes)[4]);
    // The byte at `at` read as `byte`.
    void Overlay(uint64_t at, unsigned char byte);

private:
    bool Fill();

    std::shared_ptr<const File> file_;
    uint64_t size_ = 0;
    // Where the file ends, as far as is known: its size, or where a read came back short. Readers
    // that run off the end read zeros from there, and a reader lost in a broken file can ask for
    // the bytes past it hundreds of thousands of times; the file is not asked again each time.
    uint64_t end_ = UINT64_MAX;
    uint64_t position_ = 0;
    std::vector<unsigned char> buffer_;
    uint64_t bufferStart_ = 0;
    size_t bufferLength_ = 0;
    std::vector<std::pair<uint64_t, unsigned char>> overlay_;  // offset, byte read there
};

// A new file written through a buffer. The first failed write spoils it for good: Finish then
// reports false, whatever the writer made of the write's result.
class OutputStream {
public:
    OutputStream() = default;
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    bool Create(const std::string& path);
    size_t Write(const void* data, size_t size);
    size_t Read(void* data, size_t size);
    bool Seek(int64_t offset, int origin);
    int64_t Tell() const { return int64_t(position_); }
    // Writes what is buffered and closes: true only if every byte reached the file.
    bool Finish();

private:
    bool Flush();

    File file_;
    std::vector<unsigned char> buffer_;
    uint64_t bufferStart_ = 0;
    uint64_t position_ = 0;
    uint64_t size_ = 0;
    bool failed_ = false;
};

// A destination written under a temporary name beside it and renamed over it only once it is
// complete, so a failed save leaves the destination as it was. Removed unless committed.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool Create(const std::string& destination);
    OutputStream& Stream() { return stream_; }
    // The stream is finished and checked; then the destination is replaced.
    bool Finish();
    bool Commit();

private:
    void Discard();

    std::string destination_;
    std::string temporary_;
    OutputStream stream_;
    bool finished_ = false;
};

}  // namespace kv::converter
