// A host that knows the component only by its documented byte offsets: it loads kvtestcomp.dll,
// calls DLL_bCommande and the command functions with raw byte buffers, and reads every answer
// back at its offset, never through the framework's records.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win32/KvWindows.h"

#ifdef _WIN64
#include "framework/HostRecords.h"
#endif

namespace {

using Entry = std::int32_t(__stdcall*)(std::int16_t, std::uintptr_t, void*);
using Command = std::int32_t(__stdcall*)(void*);

// Where the host finds each field. On win32 these numbers are the host's contract and stay
// written out. On win64 every address and handle is 8 bytes wide, and the offsets follow the
// records' header.
struct Layout {
    std::size_t word;  // an address or a handle
    // Offsets into the block that request 3 fills.
    struct {
        std::size_t commands, constantCount, constants, messageSection, traceName, traceEnd;
    } info;
    struct {
        // The size is the distance from one command to the next in the table; the other numbers
        // are offsets within one record.
        std::size_t size, syntaxes, nameFrench, nameEnglish, function, flags;
    } command;
    struct {
        std::size_t size, nameEnglish, type, value;
    } constant;
    struct {
        std::size_t size, arguments, resultType, result, capacity, resultSize, flags, errorNumber,
            module, instance, error;
    } param;
    struct {
        // The first three are offsets in the error block itself; the last two describe the entries
        // that its list points to.
        std::size_t count, number, list, entrySize, entryText;
    } error;
    struct {
        std::size_t buffer, result;
    } text;
    std::size_t versionKind;
};

#ifdef _WIN64
// Taking the offsets from the records means that a field moved in the header moves here too, so on
// win64 these tests check the component against the header and not against fixed numbers.
#define AT(record, field) offsetof(record, field)
constexpr Layout kLayout{
    8,
    {AT(_stINFO, commands), AT(_stINFO, constantCount), AT(_stINFO, constants),
     AT(_stINFO, messageSection), AT(_stINFO, traceName), AT(_stINFO, traceEnd)},
    {sizeof(_stCOMMAND), AT(_stCOMMAND, syntaxes), AT(_stCOMMAND, nameFrench),
     AT(_stCOMMAND, nameEnglish), AT(_stCOMMAND, function), AT(_stCOMMAND, flags)},
    {sizeof(_stCONSTANT), AT(_stCONSTANT, nameEnglish), AT(_stCONSTANT, type),
     AT(_stCONSTANT, value)},
    {sizeof(_stKRPARAM), AT(_stKRPARAM, arguments), AT(_stKRPARAM, resultType),
     AT(_stKRPARAM, result), AT(_stKRPARAM, capacity), AT(_stKRPARAM, resultSize),
     AT(_stKRPARAM, flags), AT(_stKRPARAM, errorNumber), AT(_stKRPARAM, module),
     AT(_stKRPARAM, instance), AT(_stKRPARAM, error)},
    {AT(_stERRBLOCK, count), AT(_stERRBLOCK, number), AT(_stERRBLOCK, list), sizeof(_stERRENTRY),
     AT(_stERRENTRY, text)},
    {AT(_stTEXTREQ, buffer), AT(_stTEXTREQ, result)},
    AT(_stVERSIONREC, kind),
};
#undef AT
#else
// The values follow the order of the members in Layout, so a member added there needs its number
// at the same place here. Fields lie without padding: the constants' address at 22 takes 4 bytes
// and is not aligned.
constexpr Layout kLayout{
    4,
    {6, 20, 22, 52, 54, 74},
    {19, 1, 5, 9, 13, 17},
    {13, 4, 8, 9},
    {128, 6, 22, 23, 27, 31, 35, 39, 53, 71, 75},
    {2, 4, 8, 6, 2},
    {6, 10},
    4,
};
#endif
// The list's address is the last field, so the block ends one word after it: 8 + 4 = 12 bytes on
// win32.
constexpr std::size_t kErrorBlockSize = kLayout.error.list + kLayout.word;

// Copies the bytes out because a field may lie at an odd offset, such as 31 for the result size on
// win32, where reading through a cast pointer would be undefined behaviour.
template <class T>
T At(const void* base, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const char*>(base) + offset, sizeof value);
    return value;
}

template <class T>
void Put(void* base, std::size_t offset, T value) {
    std::memcpy(static_cast<char*>(base) + offset, &value, sizeof value);
}

// An address or handle field, as wide as the target's.
template <class T = const char*>
T PointerAt(const void* base, std::size_t offset) {
    std::uintptr_t address = 0;
    std::memcpy(&address, static_cast<const char*>(base) + offset, kLayout.word);
    return reinterpret_cast<T>(address);
}

void PutPointer(void* base, std::size_t offset, const void* pointer) {
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    // Copies exactly one word of the target, so the field behind it is not overwritten.
    std::memcpy(static_cast<char*>(base) + offset, &address, kLayout.word);
}

// Loads the library once for the suite, while each test opens its own module with request 1 and
// gives it back with request 2. The order matters: no request can be made before SetUpTestSuite
// has resolved the entry point, and the blocks that Block builds carry the module from SetUp.
struct RawHost : ::testing::Test {
    static void SetUpTestSuite() {
        library = LoadLibraryA("kvtestcomp.dll");
        ASSERT_NE(library, nullptr);
        entry = reinterpret_cast<Entry>(
            reinterpret_cast<void*>(GetProcAddress(library, "DLL_bCommande")));
        ASSERT_NE(entry, nullptr);
    }
    void SetUp() override {
        // Ends the test here if the entry point was not found, before a call through a null
        // pointer.
        ASSERT_NE(entry, nullptr);
        std::uintptr_t block = 0;
        // Request 1 hands the module back through the address in its third argument; later
        // requests take it as a plain value.
        ASSERT_EQ(entry(1, 0, &block), 1);
        module = block;
        ASSERT_NE(module, 0u);
    }
    void TearDown() override { EXPECT_EQ(entry(2, module, nullptr), 1); }

    // The command record at `index` of the table that request 3 reports.
    const std::uint8_t* CommandRecord(int index) {
        std::array<std::uint8_t, 128> info{};
        entry(3, 0, info.data());
        // Returns the table's address as read from info, not a place inside info, so the local
        // buffer may go out of scope. On win32 index 4 lies 4 * 19 = 76 bytes into the table.
        return PointerAt<const std::uint8_t*>(info.data(), kLayout.info.commands) +
               kLayout.command.size * index;
    }

    // A parameter block for one call: syntax, arguments and an accepted result type.
    using ParamBlock = std::array<std::uint8_t, kLayout.param.size>;
    ParamBlock Block(std::int16_t syntax, void** slots, std::int16_t count,
                     std::uint8_t resultType) {
        ParamBlock block{};
        // The syntax at 2 and the count at 4 are the same on both targets, so they have no member
        // in Layout.
        Put<std::int16_t>(block.data(), 2, syntax);
        Put<std::int16_t>(block.data(), 4, count);
        PutPointer(block.data(), kLayout.param.arguments, slots);
        block[kLayout.param.resultType] = resultType;
        // Result and flags belong to the fixture, so two blocks built in one test share them and a
        // second call can overwrite what the first one left.
        PutPointer(block.data(), kLayout.param.result, result);
        Put<std::uint32_t>(block.data(), kLayout.param.capacity, sizeof result);
        PutPointer(block.data(), kLayout.param.flags, flags);
        PutPointer(block.data(), kLayout.param.module, reinterpret_cast<void*>(module));
        PutPointer(block.data(), kLayout.param.instance, library);
        return block;
    }
    // Each byte of the error block inside a parameter block.
    static void ExpectErrorBlockClear(const ParamBlock& block, const char* why) {
        // Goes byte by byte, so a leftover in any part of the block shows up with its position.
        for (std::size_t i = 0; i < kErrorBlockSize; ++i)
            EXPECT_EQ(block[kLayout.param.error + i], 0) << why << " " << i;
    }

    static inline HMODULE library = nullptr;
    static inline Entry entry = nullptr;
    std::uintptr_t module = 0;
    // The test framework makes a new fixture object for each test, so these start as zeros every
    // time.
    char result[32] = {};
    char flags[11] = {};
};

TEST_F(RawHost, InfoBlockAtItsOffsets) {
    const auto& at = kLayout.info;
    std::array<std::uint8_t, 128> info;
    // A filler other than 0 makes it visible which bytes the component wrote, zeros included.
    info.fill(0xCD);
    ASSERT_EQ(entry(3, 0, info.data()), 1);
    EXPECT_EQ(At<std::uint16_t>(info.data(), 4), 6);
    EXPECT_NE(PointerAt(info.data(), at.commands), nullptr);
    EXPECT_EQ(At<std::uint16_t>(info.data(), at.constantCount), 3);
    EXPECT_NE(PointerAt(info.data(), at.constants), nullptr);
    EXPECT_EQ(At<std::uint16_t>(info.data(), at.messageSection), 6);
    // Built with a length of 20, since the path fills all 20 bytes; the terminating 0 is checked
    // separately at traceEnd, which on win32 is 54 + 20 = 74.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info.data()) + at.traceName, 20),
              "C:\\TRACE\\TESTCOMPONE");
    EXPECT_EQ(info[at.traceEnd], 0);
    // The host's own bytes, around and between the fields, stay as they were.
    for (std::size_t i :
         {std::size_t{0}, std::size_t{3}, at.commands + kLayout.word, at.constantCount - 1,
          at.constants + kLayout.word, at.messageSection - 1, at.traceEnd + 1, std::size_t{127}})
        EXPECT_EQ(info[i], 0xCD) << i;
}

TEST_F(RawHost, CommandSyntaxAndConstantRecords) {
    const auto& at = kLayout.command;
    const std::uint8_t* create = CommandRecord(4);
    EXPECT_EQ(create[0], 2);
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break the last e would become part of it.
    EXPECT_STREQ(PointerAt(create, at.nameFrench),
                 "tstCr\xE9"
                 "e");
    EXPECT_STREQ(PointerAt(create, at.nameEnglish), "tstCreate");
    EXPECT_NE(PointerAt(create, at.function), nullptr);
    EXPECT_EQ(At<std::uint16_t>(create, at.flags), 0);
    const auto* syntax = PointerAt<const std::uint8_t*>(create, at.syntaxes);
    // Two leading bytes, two whole groups of six, and the first byte of a third group.
    const std::uint8_t second[] = {3, 3, 11, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 13};
    // Syntax records are 63 bytes long, so the second one starts at byte 63.
    EXPECT_EQ(std::memcmp(syntax + 63, second, sizeof second), 0);
    // Three groups of six after the two leading bytes end at 20; bytes 20 to 62 belong to unused
    // groups and must be 0.
    for (int i = 2 + 3 * 6; i < 63; ++i) EXPECT_EQ(syntax[63 + i], 0) << i;

    std::array<std::uint8_t, 128> info{};
    entry(3, 0, info.data());
    // The third record of the table, which on win32 starts at 2 * 13 = 26.
    const auto* constant = PointerAt<const std::uint8_t*>(info.data(), kLayout.info.constants) +
                           2 * kLayout.constant.size;
    EXPECT_STREQ(PointerAt(constant, 0), "tstMoinsUn");
    EXPECT_STREQ(PointerAt(constant, kLayout.constant.nameEnglish), "tstMinusOne");
    EXPECT_EQ(constant[kLayout.constant.type], 3);
    EXPECT_EQ(At<std::int32_t>(constant, kLayout.constant.value), -1);
}

TEST_F(RawHost, ACommandWritesItsResultAtTheDocumentedOffsets) {
    std::int32_t a = 40, b = 2;
    void* slots[] = {nullptr, &a, &b};
    // Syntax 0 with two arguments and type 3 accepted, so 40 + 2 comes back as a 16-bit 42 with a
    // size of 2.
    auto block = Block(0, slots, 2, 3);
    const auto add = PointerAt<Command>(CommandRecord(0), kLayout.command.function);
    ASSERT_EQ(add(block.data()), 1);
    EXPECT_EQ(block[kLayout.param.resultType], 3);
    EXPECT_EQ(At<std::int16_t>(result, 0), 42);
    EXPECT_EQ(At<std::uint32_t>(block.data(), kLayout.param.resultSize), 2u);

    auto other = Block(1, slots, 2, 3);
    EXPECT_EQ(add(other.data()), 0) << "a syntax the command lacks";
    // The block was zeroed by Block, so zeros here mean that the refused call left no error
    // behind.
    ExpectErrorBlockClear(other, "no error block");
}

TEST_F(RawHost, TheArgumentFlagOfAChangedArgument) {
    char text[] = "echo";
    void* slots[] = {nullptr, text};
    auto block = Block(0, slots, 1, 6);
    const auto echo = PointerAt<Command>(CommandRecord(1), kLayout.command.function);
    ASSERT_EQ(echo(block.data()), 1);
    EXPECT_STREQ(result, "echo");
    // Four characters; the terminating 0 that the buffer also holds is not counted.
    EXPECT_EQ(At<std::uint32_t>(block.data(), kLayout.param.resultSize), 4u);
    EXPECT_EQ(flags[1], 'O');
    // Marks the argument as constant and calls again with the same block: the command still
    // succeeds, but the mark must not turn into O.
    flags[1] = 'C';
    ASSERT_EQ(echo(block.data()), 1);
    EXPECT_EQ(flags[1], 'C');
}

TEST_F(RawHost, AnErrorBlockInEnglishAndItsRelease) {
    // Must come before the failing call, because the text is produced in the language set for the
    // module at that time.
    ASSERT_EQ(entry(12, 1, reinterpret_cast<void*>(module)), 1);
    std::int32_t number = 6, severity = 2;
    void* slots[] = {nullptr, &number, &severity};
    auto block = Block(1, slots, 2, 0);
    const auto fail = PointerAt<Command>(CommandRecord(2), kLayout.command.function);
    EXPECT_EQ(fail(block.data()), 0);
    EXPECT_EQ(At<std::int32_t>(block.data(), kLayout.param.errorNumber), 6);
    const std::uint8_t* error = block.data() + kLayout.param.error;
    EXPECT_EQ(At<std::uint16_t>(error, 0), 2);
    // The count of 2 takes in entry 1, which has no text, so a reader of the list has to expect a
    // null address.
    EXPECT_EQ(At<std::int16_t>(error, kLayout.error.count), 2);
    EXPECT_EQ(At<std::int32_t>(error, kLayout.error.number), 6);
    const auto* list = PointerAt<const std::uint8_t*>(error, kLayout.error.list);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(At<std::uint16_t>(list, 0), 0);
    EXPECT_STREQ(PointerAt(list, kLayout.error.entryText), "Chart not created, use GrCreate");
    EXPECT_EQ(PointerAt(list, kLayout.error.entrySize + kLayout.error.entryText), nullptr)
        << "entry 1 stays empty";

    // Request 9 gets the address of the error block inside the parameter block, not of the
    // parameter block. The list is examined before this call, because the release clears the
    // address that leads to it.
    ASSERT_EQ(entry(9, 0, block.data() + kLayout.param.error), 1);
    ExpectErrorBlockClear(block, "released");
}

TEST_F(RawHost, RefusedRequestCodes) {
    // Covers negative numbers, 0, the gaps between the codes used elsewhere in these tests and the
    // largest 16-bit value.
    for (std::int16_t code : {-5, 0, 11, 13, 14, 15, 16, 18, 32767}) {
        std::array<std::uint8_t, 32> block;
        block.fill(0x3C);
        EXPECT_EQ(entry(code, 1, block.data()), 0) << code;
        // Stops at the first changed byte, so one bad code does not report all 32 of them.
        for (std::uint8_t byte : block) ASSERT_EQ(byte, 0x3C) << code;
    }
}

TEST_F(RawHost, Request8WithZeroOneAndTwo) {
    struct Case {
        std::uint32_t value;
        std::int32_t result;
        bool filled;
    };
    // Value 0 succeeds without touching the record, 1 fills it and 2 is refused.
    for (const Case& c : {Case{0, 1, false}, Case{1, 1, true}, Case{2, 0, false}}) {
        // Room for an address of up to 8 bytes and the 7 bytes behind it; win32 uses only 4 + 7 =
        // 11.
        std::array<std::uint8_t, 8 + 7> record;
        record.fill(0xEE);
        // An error block's shape, with the record's address after the first word.
        std::array<std::uint8_t, kErrorBlockSize> shape{};
        // The address goes to offset 4 on both targets, which is not where the list of a real
        // error block lies.
        PutPointer(shape.data(), 4, record.data());
        EXPECT_EQ(entry(8, c.value, shape.data()), c.result) << c.value;
        // The shape is cleared for all three values, even the refused one, so the record is
        // examined through its own variable and not through the address in the shape.
        for (std::uint8_t byte : shape) EXPECT_EQ(byte, 0) << "released and cleared";
        if (c.filled) {
            // The record starts with the address of a 16-bit number, not with the number itself.
            EXPECT_EQ(*PointerAt<const std::uint16_t*>(record.data(), 0), 100);
            const std::uint8_t tail[] = {3, 2, 0, 1, 0, 0, 0};
            EXPECT_EQ(std::memcmp(record.data() + kLayout.versionKind, tail, sizeof tail), 0);
        } else {
            EXPECT_EQ(record[0], 0xEE);
        }
    }
}

TEST_F(RawHost, TextsAndTheNumberFive) {
    std::uintptr_t text = 0;
    ASSERT_EQ(entry(4, 1, &text), 1);
    // The component stores an address in text, so the string is read through it and not out of the
    // variable.
    EXPECT_STREQ(PointerAt(&text, 0), "Test component");
    ASSERT_EQ(entry(6, 0, &text), 1);
    EXPECT_STREQ(PointerAt(&text, 0), "kvlang.hlp");
    std::uint32_t five = 0;
    ASSERT_EQ(entry(10, 0, &five), 1);
    EXPECT_EQ(five, 5u);

    char buffer[64] = {};
    std::array<std::uint8_t, 16> request{};
    // The 6 and the 0 select message 6 in French; the third word tells the component how many
    // bytes the buffer holds.
    Put<std::uint16_t>(request.data(), 0, 6);
    Put<std::uint16_t>(request.data(), 2, 0);
    Put<std::uint16_t>(request.data(), 4, sizeof buffer);
    PutPointer(request.data(), kLayout.text.buffer, buffer);
    // This request takes the library's handle as its value, not the module from SetUp.
    ASSERT_EQ(entry(17, reinterpret_cast<std::uintptr_t>(library), request.data()), 1);
    // Besides the return value, the request record carries a result word of its own, at offset 10
    // on win32.
    EXPECT_EQ(At<std::uint16_t>(request.data(), kLayout.text.result), 1);
    EXPECT_STREQ(buffer,
                 "Graphe non cr\xE9\xE9, utilisez GrCr\xE9"
                 "e");
}

}  // namespace
