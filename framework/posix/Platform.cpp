// The native build: message tables stand in for string resources, dladdr finds the library,
// our own profile reader reads KVJAV.ERR, and the error box text goes to standard error.
#include "framework/Platform.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "framework/Component.h"
#include "framework/Messages.h"

namespace kv {

std::int32_t LoadStringResource(KvInstance instance, std::uint32_t id, char* buffer,
                                std::size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = '\0';
    const auto* table = static_cast<const MessageTable*>(instance);
    if (table == nullptr) return 0;
    const bool english = id >= kEnglishOffset;
    const std::uint32_t base = english ? id - kEnglishOffset : id;
    for (std::size_t i = 0; i < table->count; ++i) {
        const MessageText& entry = table->texts[i];
        if (entry.id != base) continue;
        const char* text = english ? entry.english : entry.french;
        if (text == nullptr || *text == '\0') return 0;
        std::snprintf(buffer, size, "%s", text);
        return 1;
    }
    return 0;
}

KvInstance ComponentInstance(const Component& component) {
    return const_cast<MessageTable*>(component.messages);
}

std::string ErrorFilePath(KvInstance instance) {
    Dl_info info{};
    if (instance == nullptr || dladdr(instance, &info) == 0 || info.dli_fname == nullptr) {
        return "KVJAV.ERR";
    }
    const std::string library = info.dli_fname;
    const std::size_t slash = library.find_last_of('/');
    return slash == std::string::npos ? "KVJAV.ERR" : library.substr(0, slash + 1) + "KVJAV.ERR";
}

ProfileLookup ErrorFileLookup(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    return ProfileFromText(text.str());
}

void ShowErrorText(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s", caption, text);
    std::fflush(stderr);
}

}  // namespace kv
