// Fuzzes the message-file reader: any bytes as the file, the section, identifier and buffer size
// taken from the first bytes. The reader must never read or write outside the data or the buffer.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/Messages.h"

namespace {

class MemorySource final : public kv::ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Read(void* buffer, std::uint32_t count, std::uint32_t* got) override {
        const std::size_t left = position_ < size_ ? size_ - position_ : 0;
        const std::size_t n = count < left ? count : left;
        if (n > 0) std::memcpy(buffer, data_ + position_, n);
        position_ += n;
        *got = static_cast<std::uint32_t>(n);
        return true;
    }
    bool Seek(std::uint32_t offset) override {
        position_ = offset;  // past the end is allowed; reads then give nothing
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint32_t section = data[0] % 8;
    const std::uint32_t id = data[1] % 16;
    const std::size_t bufferSize = data[2];
    // An exact-size heap buffer, so that AddressSanitizer sees any write past it.
    std::vector<char> buffer(bufferSize == 0 ? 0 : bufferSize);
    MemorySource source(data + 3, size - 3);
    if (kv::ReadMessageFile(source, section, id, buffer.data(), bufferSize)) {
        // A found text is always terminated inside the buffer.
        if (std::memchr(buffer.data(), 0, bufferSize) == nullptr) __builtin_trap();
    }
    return 0;
}
