#include "converter/Streams.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

namespace kv::converter {

namespace {

// Each read and write of a file is a call to the system, and under Wine a request to its server as
// well; a photograph is read in a few reads of this size. Kept below the size from which Windows'
// heap gives a block back to the system when it is freed.
constexpr size_t kBufferSize = 256 * 1024;

std::atomic<int64_t> writeAllowance{-1};

// Stream buffers are kept for the next page's streams: Windows' heap hands the memory of a freed
// block this large back to the system, and every page would fault it in again. Kept for the whole
// process, not in each worker's thread storage: with MinGW's, a thread's object whose destructor
// ran as the thread ended now and then corrupted the heap.
class SpareBuffers {
public:
    std::vector<unsigned char> Take() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (buffers_.empty()) return {};
        std::vector<unsigned char> buffer = std::move(buffers_.back());
        buffers_.pop_back();
        return buffer;
    }

    void Keep(std::vector<unsigned char>& buffer) {
        if (buffer.capacity() < kBufferSize) return;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (buffers_.size() < kKept) buffers_.push_back(std::move(buffer));
    }

private:
    // Two a worker (a source and a destination), for up to this many workers.
    static constexpr size_t kKept = 2 * 8;
    std::mutex mutex_;
    std::vector<std::vector<unsigned char>> buffers_;
};

SpareBuffers& Spares() {
    static SpareBuffers spares;
    return spares;
}

// Where a seek lands, or false when it would land before the start.
bool SeekTarget(int64_t offset, int origin, uint64_t position, uint64_t size, uint64_t& target) {
    int64_t base = 0;
    if (origin == SEEK_CUR) {
        base = int64_t(position);
    } else if (origin == SEEK_END) {
        base = int64_t(size);
    } else if (origin != SEEK_SET) {
        return false;
    }
    if (offset < -base) return false;
    target = uint64_t(base + offset);
    return true;
}

// Unique among the threads of this run and, through the random part, among runs that share a
// destination directory.
std::string TemporaryName(const std::string& destination, int attempt) {
    static const unsigned runId = std::random_device()();
    static std::atomic<unsigned> counter{0};
    char tail[48];
    std::snprintf(tail, sizeof tail, ".~%08x-%u-%d.tmp", runId, counter++, attempt);
    return destination + tail;
}

}  // namespace

void LimitWritesForTesting(int64_t bytes) {
    writeAllowance = bytes;
}

// Other programs may read, rename or delete a file while it is open here: a destination that is
// also a source is replaced while the source is still being read.
platform::OpenSpec SharedWithAll() {
    platform::OpenSpec spec;
    spec.read = true;
    spec.othersRead = spec.othersWrite = spec.othersDelete = true;
    return spec;
}

bool OpenForReading(File& file, const std::string& path) {
    platform::OpenSpec spec = SharedWithAll();
    spec.regularOnly = true;
    return file.Open(path.c_str(), spec) == platform::kFileOk;
}

bool CreateNew(File& file, const std::string& path) {
    platform::OpenSpec spec = SharedWithAll();
    spec.write = true;
    spec.creation = platform::Creation::CreateNew;
    return file.Open(path.c_str(), spec) == platform::kFileOk;
}

bool TakeWriteAllowance(size_t bytes) {
    int64_t left = writeAllowance.load();
    do {
        if (left < 0) return true;
        if (uint64_t(left) < bytes) return false;
    } while (!writeAllowance.compare_exchange_weak(left, left - int64_t(bytes)));
    return true;
}

InputStream::InputStream(std::shared_ptr<const File> file) : file_(std::move(file)) {
    if (file_->Size(&size_) == platform::kFileOk) {
        end_ = size_;
    } else {
        size_ = 0;
    }
}

InputStream::~InputStream() {
    Spares().Keep(buffer_);
}

void InputStream::Overlay(uint64_t at, const unsigned char (&bytes)[4]) {
    for (uint64_t i = 0; i < 4; ++i) Overlay(at + i, bytes[i]);
}

void InputStream::Overlay(uint64_t at, unsigned char byte) {
    overlay_.emplace_back(at, byte);
    bufferLength_ = 0;
}

bool InputStream::Fill() {
    if (buffer_.empty()) buffer_ = Spares().Take();
    buffer_.resize(kBufferSize);
    bufferStart_ = position_;
    if (file_->ReadAt(position_, buffer_.data(), buffer_.size(), &bufferLength_) !=
        platform::kFileOk) {
        bufferLength_ = 0;
    } else if (bufferLength_ < buffer_.size()) {
        end_ = std::min(end_, bufferStart_ + bufferLength_);
    }
    for (const auto& [at, byte] : overlay_) {
        if (at >= bufferStart_ && at < bufferStart_ + bufferLength_) {
            buffer_[size_t(at - bufferStart_)] = byte;
        }
    }
    return bufferLength_ > 0;
}

size_t InputStream::Read(void* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const bool inBuffer = position_ >= bufferStart_ && position_ < bufferStart_ + bufferLength_;
        if (!inBuffer && (position_ >= end_ || !Fill())) break;
        const size_t offset = size_t(position_ - bufferStart_);
        const size_t count = std::min(size - done, bufferLength_ - offset);
        std::memcpy(static_cast<unsigned char*>(data) + done, buffer_.data() + offset, count);
        done += count;
        position_ += count;
    }
    return done;
}

bool InputStream::Seek(int64_t offset, int origin) {
    return SeekTarget(offset, origin, position_, size_, position_);
}

OutputStream::~OutputStream() {
    Spares().Keep(buffer_);
}

bool OutputStream::Create(const std::string& path) {
    failed_ = !CreateNew(file_, path);
    if (buffer_.capacity() == 0) buffer_ = Spares().Take();
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    bufferStart_ = position_ = size_ = 0;
    return !failed_;
}

bool OutputStream::Flush() {
    if (buffer_.empty() || failed_) {
        buffer_.clear();
        return !failed_;
    }
    failed_ = !TakeWriteAllowance(buffer_.size()) ||
              file_.WriteAt(bufferStart_, buffer_.data(), buffer_.size()) != platform::kFileOk;
    buffer_.clear();
    return !failed_;
}

size_t OutputStream::Write(const void* data, size_t size) {
    if (failed_) return 0;
    if (position_ != bufferStart_ + buffer_.size() || buffer_.size() + size > kBufferSize) {
        if (!Flush()) return 0;
        bufferStart_ = position_;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size >= kBufferSize) {
        failed_ =
            !TakeWriteAllowance(size) || file_.WriteAt(position_, bytes, size) != platform::kFileOk;
        if (failed_) return 0;
        bufferStart_ = position_ + size;
    } else {
        buffer_.insert(buffer_.end(), bytes, bytes + size);
    }
    position_ += size;
    size_ = std::max(size_, position_);
    return size;
}

size_t OutputStream::Read(void* data, size_t size) {
    size_t count = 0;
    if (!Flush() || file_.ReadAt(position_, data, size, &count) != platform::kFileOk) return 0;
    bufferStart_ = position_ += count;
    return count;
}

bool OutputStream::Seek(int64_t offset, int origin) {
    return SeekTarget(offset, origin, position_, size_, position_);
}

bool OutputStream::Finish() {
    const bool flushed = Flush();
    const bool closed = file_.Close() == platform::kFileOk;
    failed_ = !(flushed && closed);
    return !failed_;
}

PendingFile::~PendingFile() {
    Discard();
}

bool PendingFile::Create(const std::string& destination) {
    Discard();
    destination_ = destination;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = TemporaryName(destination, attempt);
        if (stream_.Create(temporary_)) return true;
        // Another name is tried only when this one is taken; a missing directory ends it.
        if (FindPath(temporary_) == PathKind::Missing) break;
    }
    temporary_.clear();
    return false;
}

bool PendingFile::Finish() {
    finished_ = !temporary_.empty() && stream_.Finish();
    if (!finished_) Discard();
    return finished_;
}

bool PendingFile::Commit() {
    if (!finished_ || !RenameOver(temporary_, destination_)) {
        Discard();
        return false;
    }
    temporary_.clear();
    finished_ = false;
    return true;
}

void PendingFile::Discard() {
    if (temporary_.empty()) return;
    stream_.Finish();
    RemoveFile(temporary_);
    temporary_.clear();
    finished_ = false;
}

}  // namespace kv::converter
