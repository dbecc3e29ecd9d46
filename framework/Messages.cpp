// The message loader: the host's message file through the file layer, then the resources.
#include "framework/Messages.h"

#include "fileservices/FileLayer.h"
#include "fileservices/core/LayerState.h"

namespace kv {
namespace {

// The file layer's handle, closed on every path.
class LayerFile final : public ByteSource {
public:
    explicit LayerFile(const char* path) {
        if (!fileservices::OpenRegularFile(path, &handle_)) handle_ = -1;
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

bool ReadMessageFile(const char* path, std::uint32_t section, std::uint32_t id, char* buffer,
                     std::size_t size) {
    if (path == nullptr || *path == '\0') return false;
    LayerFile file(path);
    return file.IsOpen() && ReadMessageFile(file, section, id, buffer, size);
}

std::int32_t LoadMessage(KvInstance instance, const char* messagePath, std::uint32_t id,
                         char* buffer, std::size_t size, Language language, std::uint32_t section) {
    if (buffer == nullptr || size == 0) return 0;
    if (messagePath != nullptr && *messagePath != '\0' &&
        ReadMessageFile(messagePath, section, id, buffer, size)) {
        return 1;
    }
    const std::uint32_t resource = language == Language::English ? id + kEnglishOffset : id;
    return LoadStringResource(instance, resource, buffer, size);
}

}  // namespace kv
