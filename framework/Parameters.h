// Reading a command's arguments and writing its result in the host's parameter block.
#pragma once

#include <cstdint>

#include "framework/HostRecords.h"

namespace kv {

// Argument n (1-based). A missing argument reads as 0 / the empty text, so a host that passes
// fewer arguments than the syntax declares cannot make a command read through a null slot.
const char* ArgText(const _stKRPARAM* param, int n);
std::int32_t ArgInt(const _stKRPARAM* param, int n);
std::int16_t ArgInt16(const _stKRPARAM* param, int n);  // the low 16 bits, signed
double ArgReal(const _stKRPARAM* param, int n);
void* ArgPointer(const _stKRPARAM* param, int n);  // the slot itself (controls, windows)

// Result writers, one per result type (KvResultType): each writes only when the host accepts
// type T (or 9 or 10), then stores T, the value and its size, and gives 1; otherwise 0 and
// nothing written.
std::int32_t WriteWordResult(_stKRPARAM* param, std::int16_t value);  // word or boolean
std::int32_t WriteInt16Result(_stKRPARAM* param, std::int16_t value);
std::int32_t WriteInt64Result(_stKRPARAM* param, std::uint64_t value);
std::int32_t WriteTenByteResult(_stKRPARAM* param, const std::uint8_t (&value)[10]);
// A 32-bit integer as result type 2, 5, 7 or 11; any other type is refused (0).
std::int32_t WriteInt32Result(_stKRPARAM* param, std::uint8_t type, std::int32_t value);
// Text of `length` characters (-1: its own length), cut to fit the buffer with its terminating
// 0; a null text gives the empty result.
std::int32_t WriteTextResult(_stKRPARAM* param, const char* text, std::int32_t length);

void SetResultSize(_stKRPARAM* param, std::uint32_t size);

struct ResultBuffer {
    void* data;
    std::uint32_t capacity;
};
ResultBuffer ResultBufferOf(const _stKRPARAM* param);

// The command wrote a text of `size` bytes into the result buffer itself.
void DeclareTextResult(_stKRPARAM* param, std::uint32_t size);

// Marks argument n as changed; refused (0) for n < 0, n past the argument count, or an
// argument flagged constant.
std::int32_t MarkArgumentChanged(_stKRPARAM* param, int n);

// The 16-bit value behind the pointer at offset 18.
void SetSharedWord(_stKRPARAM* param, std::int16_t value);
std::int16_t SharedWord(const _stKRPARAM* param);

}  // namespace kv
