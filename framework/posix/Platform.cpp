// The native build: message tables stand in for string resources and for the library's handle.
#include <cstdio>

#include "framework/Component.h"
#include "framework/Messages.h"

namespace kv {

// The instance is the table that ComponentInstance hands out. Identifier 10005 becomes base 5 with
// the English text, 5 the French one.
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
        // The first entry with the identifier decides: an empty text ends the search, without
        // trying the other language.
        if (text == nullptr || *text == '\0') return 0;
        // The "%s" format keeps percent signs in the message literal.
        std::snprintf(buffer, size, "%s", text);
        return 1;
    }
    return 0;
}

KvInstance ComponentInstance(const Component& component) {
    // The const is dropped only to fit the handle type; LoadStringResource puts it back.
    return const_cast<MessageTable*>(component.messages);
}

}  // namespace kv
