// The message-file reader and the message loader.
#include "framework/Messages.h"

#include <cstring>

#include "fileservices/FileLayer.h"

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
    first = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    second = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<std::uint32_t>(bytes[7]) << 24;
    return true;
}

bool ReadWord32(ByteSource& source, std::uint32_t& value) {
    unsigned char bytes[4];
    if (!ReadExact(source, bytes, sizeof bytes)) return false;
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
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
    return (header[2] | header[3] << 8) == kMessageFileFormat;
}

bool ReadText(ByteSource& source, char* buffer, std::size_t size) {
    std::uint32_t length = 0;
    if (!ReadWord32(source, length)) return false;
    const std::uint32_t count = length < size ? length : static_cast<std::uint32_t>(size);
    if (!ReadExact(source, buffer, count)) {
        buffer[0] = '\0';
        return false;
    }
    // The stored text carries its own 0, but a file may lie: the end is placed here too.
    buffer[count < size ? count : size - 1] = '\0';
    return true;
}

// The file layer's handle, closed on every path.
class LayerFile final : public ByteSource {
public:
    explicit LayerFile(const char* path) {
        if (!WF_bOpenFile(path, kWfRead | kWfOthersRead, &handle_)) handle_ = -1;
    }
    ~LayerFile() override {
        if (handle_ != -1) WF_bCloseFile(handle_);
    }
    LayerFile(const LayerFile&) = delete;
    LayerFile& operator=(const LayerFile&) = delete;

    bool IsOpen() const { return handle_ != -1; }
    bool Read(void* buffer, std::uint32_t count, std::uint32_t* got) override {
        return WF_bReadFile(handle_, buffer, count, got) != 0;
    }
    bool Seek(std::uint32_t offset) override {
        // Offsets past 2 GiB cannot be reached by a signed distance; no message file is that big.
        if (offset > 0x7FFFFFFFu) return false;
        return WF_bSeekFile(handle_, static_cast<std::int32_t>(offset), kWfSeekStart, nullptr) != 0;
    }

private:
    WfHandle handle_ = -1;
};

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

bool ReadMessageFile(const char* path, std::uint32_t section, std::uint32_t id, char* buffer,
                     std::size_t size) {
    if (path == nullptr || *path == '\0') return false;
    LayerFile file(path);
    return file.IsOpen() && ReadMessageFile(file, section, id, buffer, size);
}

std::int32_t LoadMessage(KvInstance instance, const char* messagePath, std::uint32_t id,
                         char* buffer, std::size_t size, std::uint32_t language,
                         std::uint32_t section) {
    if (buffer == nullptr || size == 0) return 0;
    if (messagePath != nullptr && *messagePath != '\0' &&
        ReadMessageFile(messagePath, section, id, buffer, size)) {
        return 1;
    }
    const std::uint32_t resource = language == 1 ? id + kEnglishOffset : id;
    return LoadStringResource(instance, resource, buffer, size);
}

}  // namespace kv
