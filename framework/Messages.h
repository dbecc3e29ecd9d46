// Messages: string resources in French and English, and the host's optional message file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/HostRecords.h"

namespace kv {

// The English text of message N is resource N + 10000.
constexpr std::uint32_t kEnglishOffset = 10000;

// The language of a component's texts. One rule wherever a code arrives (the host's language
// request, its text requests): only 1 is English, every other code is French.
enum class Language : std::uint32_t { French = 0, English = 1 };

constexpr Language LanguageOf(std::uint32_t code) {
    return code == 1 ? Language::English : Language::French;
}

struct MessageText {
    std::uint32_t id;
    const char* french;
    const char* english;
};

// The native build's stand-in for a library's string resources, made from the same message
// list as the .rc file.
struct MessageTable {
    const MessageText* texts;
    std::size_t count;
};

// Loads string resource `id` (French below 10000, English as id + 10000) into the buffer,
// terminated and cut to size - 1; 1 when a text was placed. A resource that does not exist, or
// an empty one, places nothing.
std::int32_t LoadStringResource(KvInstance instance, std::uint32_t id, char* buffer,
                                std::size_t size);

// A source of bytes for the message-file reader: the file layer in the product, memory in tests
// and fuzzing.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `count` bytes; false on a failed read. Fewer bytes at the end of the data.
    virtual bool Read(void* buffer, std::uint32_t count, std::uint32_t* got) = 0;
    virtual bool Seek(std::uint32_t offset) = 0;
};

// Looks message `id` up in section `section` of a message file. On success the buffer holds the
// text, cut to size - 1 bytes and terminated. The data is outside input: nothing is read or
// written outside the buffer whatever it says.
bool ReadMessageFile(ByteSource& source, std::uint32_t section, std::uint32_t id, char* buffer,
                     std::size_t size);

// The same through the file layer, from the file at `path`.
bool ReadMessageFile(const char* path, std::uint32_t section, std::uint32_t id, char* buffer,
                     std::size_t size);

// A message for the user: from the message file when a path is given (identifier unchanged,
// whatever the language), else from the string resources in the language. 1 when a text was
// placed in the buffer, else 0.
std::int32_t LoadMessage(KvInstance instance, const char* messagePath, std::uint32_t id,
                         char* buffer, std::size_t size, Language language, std::uint32_t section);

}  // namespace kv
