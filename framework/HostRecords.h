// The records that cross between the host 4GL runtime and a component, declared once.
//
// The host reads and writes these by byte offset, so every record is byte-packed with
// fixed-width fields, and every offset the host relies on is pinned below. The 32-bit layout is
// the host's contract. On 64-bit builds (the win64 twin, whose Windows tests run where 32-bit code
// cannot, and the native build) the fields that hold an address or a handle widen to 8 bytes,
// and so do the host values that hold one (KvHostWord, DLL_bCommande's value); that layout only
// serves those builds' tests and the native Java component, which the real host never loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/Export.h"

#define KV_32BIT_LAYOUT (UINTPTR_MAX == 0xFFFFFFFFu)

// A host value that holds an address or a handle, such as the words of a window or control
// record (window, device context): 32 bits on win32, where the host's records are the contract,
// and pointer-sized on 64-bit builds, where handles and addresses are.
using KvHostWord = std::uintptr_t;

// An instance handle: the HINSTANCE of the component's library on win32. On the native build a
// component's "instance" is the address of its native message table (framework/Messages.h).
using KvInstance = void*;

// Argument type codes of a syntax slot and result type codes.
enum KvType : std::uint8_t {
    kTypeNone = 0,
    kTypeWord = 3,  // 16-bit integer or boolean result
    kTypeInt = 4,
    kTypeText = 8,
    kTypeName = 11,  // chart and font names
    kTypeInt32 = 12,
    kTypeReal = 13,
    kTypeControl = 15,
    kTypeWindow = 16,
};

// Result type codes. They share the result-type byte with the argument codes above but not
// their meanings, except kTypeWord (3), the one result the shipped commands write. Codes 2, 5, 7
// and 11 all hold a 32-bit integer; 9 and 10 in the byte accept any result.
enum KvResultType : std::uint8_t {
    kResultInt16 = 1,
    kResultWord = kTypeWord,
    kResultInt64 = 4,  // low 32 bits first
    kResultText = 6,
    kResultTenBytes = 8,
};

// Flag bytes of the arguments.
constexpr char kArgConstant = 'C';  // the command may not change this argument
constexpr char kArgChanged = 'O';   // the command changed this argument

struct _stKRPARAM;
using KvCommandFn = std::int32_t(KV_STDCALL*)(_stKRPARAM*);

#pragma pack(push, 1)

// One entry of an error block's list.
struct _stERRENTRY {
    std::uint16_t word;  // always 0
    char* text;
};

struct _stERRBLOCK {
    std::uint16_t severity;  // 1 or 2
    std::int16_t count;      // entries in the list: always 2
    std::int32_t number;     // the message identifier
    _stERRENTRY* list;
};

struct _stKRPARAM {
    std::uint8_t reserved0[2];
    std::int16_t syntax;         // 0-based index into the command's syntax descriptors
    std::int16_t argumentCount;  // arguments of this call
    void** arguments;            // slot n points to argument n; slot 0 is not read
    std::uint8_t reserved1[8];
    std::int16_t* sharedWord;  // the 16-bit value of SetSharedWord / SharedWord
    std::uint8_t resultType;   // result type accepted by the host
    void* result;              // where the result value goes
    std::uint32_t capacity;    // characters of a text result buffer
    std::uint32_t resultSize;  // bytes written
    char* flags;               // one flag byte per argument, indexed like the slots
    std::int32_t errorNumber;  // error number of the last failure
    std::uint8_t reserved2[10];
    void* module;  // the module object of request 1
    std::uint8_t reserved3[14];
    KvInstance instance;  // the component's instance handle
    _stERRBLOCK error;
    std::uint8_t reserved4[41];  // room for the host's own fields; never touched
};

struct _stSYNTAXARG {
    std::uint8_t type;
    std::uint8_t zero[5];
};

constexpr int kMaxArguments = 10;

struct _stSYNTAX {
    std::uint8_t argumentCount;  // 0 to 10
    std::uint8_t resultType;     // 0 none, 3 word/boolean
    _stSYNTAXARG arguments[kMaxArguments];
    std::uint8_t end;
};

struct _stCOMMAND {
    std::uint8_t syntaxCount;
    const _stSYNTAX* syntaxes;  // syntaxCount consecutive descriptors
    const char* nameFrench;
    const char* nameEnglish;
    KvCommandFn function;
    std::uint16_t flags;  // always 0
};

struct _stCONSTANT {
    const char* nameFrench;
    const char* nameEnglish;
    std::uint8_t type;  // always 3
    std::int32_t value;
};

constexpr int kTraceNameLength = 20;

// Request 3. The component writes only the named fields; the rest belongs to the host.
struct _stINFO {
    std::uint8_t reserved0[4];
    std::uint16_t commandCount;
    const _stCOMMAND* commands;
    std::uint8_t reserved1[10];
    std::uint16_t constantCount;
    const _stCONSTANT* constants;
    std::uint8_t reserved2[26];
    std::uint16_t messageSection;
    char traceName[kTraceNameLength];
    std::uint8_t traceEnd;
};

// Request 17.
struct _stTEXTREQ {
    std::uint16_t id;
    std::uint16_t language;  // 1 English, else French
    std::uint16_t size;      // buffer size in characters
    char* buffer;
    std::uint16_t result;  // 1 when a text was loaded
};

constexpr int kModuleNameLength = 13;

struct _stMODENTRY {
    char name[kModuleNameLength];  // NUL-terminated module file name
    std::uint8_t reserved[9];
};

// Request 7.
struct _stMODTABLE {
    const _stMODENTRY* entries;
    std::int16_t count;
};

// Request 8 fills this record.
struct _stVERSIONREC {
    const std::uint16_t* word;  // points to a word holding 100
    std::uint8_t kind;          // 3
    std::uint16_t values[3];    // 2, 1, 0
};

#pragma pack(pop)

#if KV_32BIT_LAYOUT
static_assert(offsetof(_stKRPARAM, syntax) == 2);
static_assert(offsetof(_stKRPARAM, argumentCount) == 4);
static_assert(offsetof(_stKRPARAM, arguments) == 6);
static_assert(offsetof(_stKRPARAM, sharedWord) == 18);
static_assert(offsetof(_stKRPARAM, resultType) == 22);
static_assert(offsetof(_stKRPARAM, result) == 23);
static_assert(offsetof(_stKRPARAM, capacity) == 27);
static_assert(offsetof(_stKRPARAM, resultSize) == 31);
static_assert(offsetof(_stKRPARAM, flags) == 35);
static_assert(offsetof(_stKRPARAM, errorNumber) == 39);
static_assert(offsetof(_stKRPARAM, module) == 53);
static_assert(offsetof(_stKRPARAM, instance) == 71);
static_assert(offsetof(_stKRPARAM, error) == 75);
static_assert(sizeof(_stKRPARAM) == 128);

static_assert(sizeof(_stERRENTRY) == 6);
static_assert(offsetof(_stERRBLOCK, count) == 2);
static_assert(offsetof(_stERRBLOCK, number) == 4);
static_assert(offsetof(_stERRBLOCK, list) == 8);
static_assert(sizeof(_stERRBLOCK) == 12);

static_assert(offsetof(_stCOMMAND, syntaxes) == 1);
static_assert(offsetof(_stCOMMAND, nameFrench) == 5);
static_assert(offsetof(_stCOMMAND, nameEnglish) == 9);
static_assert(offsetof(_stCOMMAND, function) == 13);
static_assert(offsetof(_stCOMMAND, flags) == 17);
static_assert(sizeof(_stCOMMAND) == 19);

static_assert(offsetof(_stSYNTAX, resultType) == 1);
static_assert(offsetof(_stSYNTAX, arguments) == 2);
static_assert(offsetof(_stSYNTAX, end) == 62);
static_assert(sizeof(_stSYNTAX) == 63);

static_assert(offsetof(_stCONSTANT, nameEnglish) == 4);
static_assert(offsetof(_stCONSTANT, type) == 8);
static_assert(offsetof(_stCONSTANT, value) == 9);
static_assert(sizeof(_stCONSTANT) == 13);

static_assert(offsetof(_stINFO, commandCount) == 4);
static_assert(offsetof(_stINFO, commands) == 6);
static_assert(offsetof(_stINFO, constantCount) == 20);
static_assert(offsetof(_stINFO, constants) == 22);
static_assert(offsetof(_stINFO, messageSection) == 52);
static_assert(offsetof(_stINFO, traceName) == 54);
static_assert(offsetof(_stINFO, traceEnd) == 74);
static_assert(sizeof(_stINFO) == 75);

static_assert(offsetof(_stTEXTREQ, language) == 2);
static_assert(offsetof(_stTEXTREQ, size) == 4);
static_assert(offsetof(_stTEXTREQ, buffer) == 6);
static_assert(offsetof(_stTEXTREQ, result) == 10);
static_assert(sizeof(_stTEXTREQ) == 12);

static_assert(sizeof(_stMODENTRY) == 22);
static_assert(offsetof(_stMODTABLE, count) == 4);
static_assert(sizeof(_stMODTABLE) == 6);

static_assert(offsetof(_stVERSIONREC, kind) == 4);
static_assert(offsetof(_stVERSIONREC, values) == 5);
static_assert(sizeof(_stVERSIONREC) == 11);
#else
// 64-bit builds (the win64 twin and the native build): the same records, fields and order, with
// every address and handle 8 bytes wide; nothing else moves but what follows a wider field.
static_assert(offsetof(_stKRPARAM, syntax) == 2);
static_assert(offsetof(_stKRPARAM, argumentCount) == 4);
static_assert(offsetof(_stKRPARAM, arguments) == 6);
static_assert(offsetof(_stKRPARAM, sharedWord) == 22);
static_assert(offsetof(_stKRPARAM, resultType) == 30);
static_assert(offsetof(_stKRPARAM, result) == 31);
static_assert(offsetof(_stKRPARAM, capacity) == 39);
static_assert(offsetof(_stKRPARAM, resultSize) == 43);
static_assert(offsetof(_stKRPARAM, flags) == 47);
static_assert(offsetof(_stKRPARAM, errorNumber) == 55);
static_assert(offsetof(_stKRPARAM, module) == 69);
static_assert(offsetof(_stKRPARAM, instance) == 91);
static_assert(offsetof(_stKRPARAM, error) == 99);
static_assert(sizeof(_stKRPARAM) == 156);

static_assert(sizeof(_stERRENTRY) == 10);
static_assert(offsetof(_stERRBLOCK, count) == 2);
static_assert(offsetof(_stERRBLOCK, number) == 4);
static_assert(offsetof(_stERRBLOCK, list) == 8);
static_assert(sizeof(_stERRBLOCK) == 16);

static_assert(offsetof(_stCOMMAND, syntaxes) == 1);
static_assert(offsetof(_stCOMMAND, nameFrench) == 9);
static_assert(offsetof(_stCOMMAND, nameEnglish) == 17);
static_assert(offsetof(_stCOMMAND, function) == 25);
static_assert(offsetof(_stCOMMAND, flags) == 33);
static_assert(sizeof(_stCOMMAND) == 35);

static_assert(offsetof(_stSYNTAX, resultType) == 1);
static_assert(offsetof(_stSYNTAX, arguments) == 2);
static_assert(offsetof(_stSYNTAX, end) == 62);
static_assert(sizeof(_stSYNTAX) == 63);

static_assert(offsetof(_stCONSTANT, nameEnglish) == 8);
static_assert(offsetof(_stCONSTANT, type) == 16);
static_assert(offsetof(_stCONSTANT, value) == 17);
static_assert(sizeof(_stCONSTANT) == 21);

static_assert(offsetof(_stINFO, commandCount) == 4);
static_assert(offsetof(_stINFO, commands) == 6);
static_assert(offsetof(_stINFO, constantCount) == 24);
static_assert(offsetof(_stINFO, constants) == 26);
static_assert(offsetof(_stINFO, messageSection) == 60);
static_assert(offsetof(_stINFO, traceName) == 62);
static_assert(offsetof(_stINFO, traceEnd) == 82);
static_assert(sizeof(_stINFO) == 83);

static_assert(offsetof(_stTEXTREQ, language) == 2);
static_assert(offsetof(_stTEXTREQ, size) == 4);
static_assert(offsetof(_stTEXTREQ, buffer) == 6);
static_assert(offsetof(_stTEXTREQ, result) == 14);
static_assert(sizeof(_stTEXTREQ) == 16);

static_assert(sizeof(_stMODENTRY) == 22);
static_assert(offsetof(_stMODTABLE, count) == 8);
static_assert(sizeof(_stMODTABLE) == 10);

static_assert(offsetof(_stVERSIONREC, kind) == 8);
static_assert(offsetof(_stVERSIONREC, values) == 9);
static_assert(sizeof(_stVERSIONREC) == 15);
#endif

// Descriptors are built at compile time: MakeSyntax(kTypeNone, {kTypeName, kTypeInt32}).
constexpr _stSYNTAX MakeSyntax(std::uint8_t resultType,
                               std::initializer_list<std::uint8_t> argumentTypes) {
    _stSYNTAX syntax{};
    syntax.resultType = resultType;
    for (std::uint8_t type : argumentTypes) {
        if (syntax.argumentCount == kMaxArguments) break;
        syntax.arguments[syntax.argumentCount++].type = type;
    }
    return syntax;
}
