// Arguments and results in the parameter block.
#include "framework/Parameters.h"

#include <cstring>

namespace kv {
namespace {

// Result types 9 and 10 accept any result.
bool Accepts(const _stKRPARAM* param, std::uint8_t type) {
    // The resultType field carries two things: the type the host asks for on entry, and the type
    // that was stored once a writer has run.
    const std::uint8_t accepted = param->resultType;
    return accepted == type || accepted == 9 || accepted == 10;
}

// The fixed-size writers all end here. The checks come before the first store, so a refused write
// leaves the block as it was.
std::int32_t WriteValue(_stKRPARAM* param, std::uint8_t type, const void* value,
                        std::uint32_t size) {
    if (param == nullptr || !Accepts(param, type) || param->result == nullptr) return 0;
    // This replaces the accepted type. If the host passed 9 and a command stores a word first, a
    // later writer of another type is refused.
    param->resultType = type;
    std::memcpy(param->result, value, size);
    param->resultSize = size;
    return 1;
}

// Argument numbers are direct indexes, so the array holds argumentCount + 1 entries and entry 0 is
// not served. With two arguments, n = 1 and n = 2 pass, while 0 and 3 give null.
void* Slot(const _stKRPARAM* param, int n) {
    if (param == nullptr || param->arguments == nullptr) return nullptr;
    if (n < 1 || n > param->argumentCount) return nullptr;
    return param->arguments[n];
}

template <class T>
T ReadSlot(const _stKRPARAM* param, int n) {
    // The value starts as zero, which is what a missing slot returns. Copying the bytes puts no
    // alignment demand on the host's pointer.
    T value{};
    if (const void* slot = Slot(param, n)) std::memcpy(&value, slot, sizeof value);
    return value;
}

}  // namespace

// The pointer leads into the host's own storage, not to a copy.
const char* ArgText(const _stKRPARAM* param, int n) {
    const char* text = static_cast<const char*>(Slot(param, n));
    return text ? text : "";
}

std::int32_t ArgInt(const _stKRPARAM* param, int n) {
    return ReadSlot<std::int32_t>(param, n);
}

std::int16_t ArgInt16(const _stKRPARAM* param, int n) {
    // The slot is read as a full 32-bit integer and then cut: 40000 is 0x9C40 and comes back as
    // -25536.
    return static_cast<std::int16_t>(ReadSlot<std::int32_t>(param, n) & 0xFFFF);
}

double ArgReal(const _stKRPARAM* param, int n) {
    return ReadSlot<double>(param, n);
}

void* ArgPointer(const _stKRPARAM* param, int n) {
    return Slot(param, n);
}

std::int32_t WriteWordResult(_stKRPARAM* p, std::int16_t v) {
    return WriteValue(p, kResultWord, &v, 2);
}
std::int32_t WriteInt16Result(_stKRPARAM* p, std::int16_t v) {
    return WriteValue(p, kResultInt16, &v, 2);
}
std::int32_t WriteInt64Result(_stKRPARAM* p, std::uint64_t v) {
    return WriteValue(p, kResultInt64, &v, 8);
}
std::int32_t WriteTenByteResult(_stKRPARAM* p, const std::uint8_t (&v)[10]) {
    return WriteValue(p, kResultTenBytes, v, 10);
}

std::int32_t WriteInt32Result(_stKRPARAM* p, std::uint8_t type, std::int32_t v) {
    // This test comes before the host's accepted type is looked at, so even a host that passes 9
    // or 10 gets no other type from here.
    if (type != 2 && type != 5 && type != 7 && type != 11) return 0;
    return WriteValue(p, type, &v, 4);
}

std::int32_t WriteTextResult(_stKRPARAM* param, const char* text, std::int32_t length) {
    if (param == nullptr || !Accepts(param, kResultText) || param->result == nullptr) return 0;
    if (text == nullptr) text = "";
    std::size_t count = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    if (length >= 0) {
        // A given length never reads past the text's own end.
        if (const void* end = std::memchr(text, '\0', count)) {
            // A length of 10 with the text "abc" becomes 3.
            count = static_cast<std::size_t>(static_cast<const char*>(end) - text);
        }
    }
    // The capacity counts the whole buffer: the terminating 0 must fit in it too.
    const std::size_t room = param->capacity > 0 ? param->capacity - 1 : 0;
    // Long text is cut, not refused: "hello" with a capacity of 4 stores "hel" and its 0, and
    // reports size 3.
    if (count > room) count = room;
    char* out = static_cast<char*>(param->result);
    param->resultType = kResultText;
    // With a capacity of 0 no byte is written, yet the type and a size of 0 are still set and the
    // answer is 1.
    if (param->capacity > 0) {
        std::memcpy(out, text, count);
        out[count] = '\0';
    }
    // The size leaves out the terminating 0.
    param->resultSize = static_cast<std::uint32_t>(count);
    return 1;
}

void SetResultSize(_stKRPARAM* param, std::uint32_t size) {
    if (param) param->resultSize = size;
}

ResultBuffer ResultBufferOf(const _stKRPARAM* param) {
    if (param == nullptr) return {nullptr, 0};
    return {param->result, param->capacity};
}

// Nothing is copied here; the size is the caller's word for what it put into the buffer from
// ResultBufferOf.
void DeclareTextResult(_stKRPARAM* param, std::uint32_t size) {
    if (param == nullptr) return;
    param->resultType = kResultText;
    param->resultSize = size;
}

std::int32_t MarkArgumentChanged(_stKRPARAM* param, int n) {
    if (param == nullptr || param->flags == nullptr) return 0;
    // Unlike Slot, index 0 is accepted here, so the flag array also needs argumentCount + 1
    // entries.
    if (n < 0 || n > param->argumentCount) return 0;
    if (param->flags[n] == kArgConstant) return 0;
    param->flags[n] = kArgChanged;
    return 1;
}

void SetSharedWord(_stKRPARAM* param, std::int16_t value) {
    if (param == nullptr || param->sharedWord == nullptr) return;
    std::memcpy(param->sharedWord, &value, sizeof value);
}

// A missing pointer reads as 0, which a caller cannot tell from a stored 0.
std::int16_t SharedWord(const _stKRPARAM* param) {
    std::int16_t value = 0;
    if (param != nullptr && param->sharedWord != nullptr) {
        std::memcpy(&value, param->sharedWord, sizeof value);
    }
    return value;
}

}  // namespace kv
