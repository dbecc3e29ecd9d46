// The message-file reader, over any source of bytes: the file layer in the product, memory in
// the fuzz target.
#include "framework/Messages.h"
#include "platform/ByteOrder.h"

namespace kv {
namespace {

constexpr std::uint16_t kMessageFileFormat = 1;

bool ReadExact(ByteSource& source, void* buffer, std::uint32_t count) {
    std::uint32_t got = 0;
    return source.Read(buffer, count, &got) && got == count;
}

bool ReadPair(ByteSource& source, std::uint32_t& first, std::uint32_t& second) {
    unsigned char bytes[8];
    if (!ReadExact(source, bytes, sizeof bytes)) return false;
    first = platform::GetLe32(bytes);
    second = platform::GetLe32(bytes + 4);
    return true;
}

bool ReadWord32(ByteSource& source, std::uint32_t& value) {
    unsigned char bytes[4];
    if (!ReadExact(source, bytes, sizeof bytes)) return false;
    value = platform::GetLe32(bytes);
    return true;
}

// Walks pairs until `key` is found; a pair starting with 0 (and, in the directory, ending
// with 0 too) or the end of the data ends the walk.
bool FindOffset(ByteSource& source, std::uint32_t key, bool directory, std::uint32_t& offset) {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    while (ReadPair(source, first, second)) {
        if (directory ? (first == 0 && second == 0) : first == 0) return false;
        if (first == key) {
            offset = second;
            return true;
        }
    }
    return false;
}

bool HasFormat(ByteSource& source) {
    unsigned char header[4];
    if (!ReadExact(source, header, sizeof header)) return false;
    return platform::GetLe16(header + 2) == kMessageFileFormat;
}

// A length that claims more bytes than the file still holds gives the bytes that are there; only
// a text of which nothing at all is left fails the lookup.
bool ReadText(ByteSource& source, char* buffer, std::size_t size) {
    std::uint32_t length = 0;
    if (!ReadWord32(source, length)) return false;
    const std::uint32_t count = length < size ? length : static_cast<std::uint32_t>(size);
    std::uint32_t got = 0;
    if (!source.Read(buffer, count, &got) || got > count || (count > 0 && got == 0)) {
        buffer[0] = '\0';
        return false;
    }
    // The stored text carries its own 0, but a file may lie: the end is placed here too.
    buffer[got < size ? got : size - 1] = '\0';
    return true;
}

}  // namespace

bool ReadMessageFile(ByteSource& source, std::uint32_t section, std::uint32_t id, char* buffer,
                     std::size_t size) {
    if (buffer == nullptr || size == 0) return false;
    std::uint32_t offset = 0;
    if (!HasFormat(source) || !FindOffset(source, section, true, offset)) return false;
    if (!source.Seek(offset) || !FindOffset(source, id, false, offset)) return false;
    if (!source.Seek(offset)) return false;
    return ReadText(source, buffer, size);
}

}  // namespace kv
