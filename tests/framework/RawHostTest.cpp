// A 32-bit host that knows the component only by its documented byte offsets: it loads
// kvtestcomp.dll, calls DLL_bCommande and the command functions with raw byte buffers, and reads
// every answer back at its offset, never through the framework's records.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win32/KvWindows.h"

namespace {

using Entry = std::int32_t(__stdcall*)(std::int16_t, std::uint32_t, void*);
using Command = std::int32_t(__stdcall*)(void*);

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

std::uint32_t Address(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

template <class T = const char*>
T Pointer(std::uint32_t address) {
    return reinterpret_cast<T>(static_cast<std::uintptr_t>(address));
}

struct RawHost : ::testing::Test {
    static void SetUpTestSuite() {
        library = LoadLibraryA("kvtestcomp.dll");
        ASSERT_NE(library, nullptr);
        entry = reinterpret_cast<Entry>(
            reinterpret_cast<void*>(GetProcAddress(library, "DLL_bCommande")));
        ASSERT_NE(entry, nullptr);
    }
    void SetUp() override {
        ASSERT_NE(entry, nullptr);
        std::uint32_t block = 0;
        ASSERT_EQ(entry(1, 0, &block), 1);
        module = block;
        ASSERT_NE(module, 0u);
    }
    void TearDown() override { EXPECT_EQ(entry(2, module, nullptr), 1); }

    // The command record at `index` of the table that request 3 reports.
    const std::uint8_t* CommandRecord(int index) {
        std::array<std::uint8_t, 128> info{};
        entry(3, 0, info.data());
        return Pointer<const std::uint8_t*>(At<std::uint32_t>(info.data(), 6)) + 19 * index;
    }

    // A parameter block for one call: syntax, arguments and an accepted result type.
    std::array<std::uint8_t, 128> Block(std::int16_t syntax, void** slots, std::int16_t count,
                                        std::uint8_t resultType) {
        std::array<std::uint8_t, 128> block{};
        Put<std::int16_t>(block.data(), 2, syntax);
        Put<std::int16_t>(block.data(), 4, count);
        Put(block.data(), 6, Address(slots));
        block[22] = resultType;
        Put(block.data(), 23, Address(result));
        Put<std::uint32_t>(block.data(), 27, sizeof result);
        Put(block.data(), 35, Address(flags));
        Put(block.data(), 53, module);
        Put(block.data(), 71, Address(library));
        return block;
    }

    static inline HMODULE library = nullptr;
    static inline Entry entry = nullptr;
    std::uint32_t module = 0;
    char result[32] = {};
    char flags[11] = {};
};

TEST_F(RawHost, InfoBlockAtItsOffsets) {
    std::array<std::uint8_t, 128> info;
    info.fill(0xCD);
    ASSERT_EQ(entry(3, 0, info.data()), 1);
    EXPECT_EQ(At<std::uint16_t>(info.data(), 4), 5);
    EXPECT_EQ(At<std::uint16_t>(info.data(), 20), 3);
    EXPECT_NE(At<std::uint32_t>(info.data(), 22), 0u);
    EXPECT_EQ(At<std::uint16_t>(info.data(), 52), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info.data()) + 54, 20), "C:\\TRACE\\TESTCOMPONE");
    EXPECT_EQ(info[74], 0);
    for (std::size_t i : {0u, 3u, 10u, 19u, 26u, 51u, 75u, 127u}) EXPECT_EQ(info[i], 0xCD) << i;
}

TEST_F(RawHost, CommandSyntaxAndConstantRecords) {
    const std::uint8_t* create = CommandRecord(4);
    EXPECT_EQ(create[0], 2);
    EXPECT_STREQ(Pointer(At<std::uint32_t>(create, 5)),
                 "tstCr\xE9"
                 "e");
    EXPECT_STREQ(Pointer(At<std::uint32_t>(create, 9)), "tstCreate");
    EXPECT_NE(At<std::uint32_t>(create, 13), 0u);
    EXPECT_EQ(At<std::uint16_t>(create, 17), 0);
    const auto* syntax = Pointer<const std::uint8_t*>(At<std::uint32_t>(create, 1));
    const std::uint8_t second[] = {3, 3, 11, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 13};
    EXPECT_EQ(std::memcmp(syntax + 63, second, sizeof second), 0);
    for (int i = 2 + 3 * 6; i < 63; ++i) EXPECT_EQ(syntax[63 + i], 0) << i;

    std::array<std::uint8_t, 128> info{};
    entry(3, 0, info.data());
    const auto* constant =
        Pointer<const std::uint8_t*>(At<std::uint32_t>(info.data(), 22)) + 2 * 13;
    EXPECT_STREQ(Pointer(At<std::uint32_t>(constant, 0)), "tstMoinsUn");
    EXPECT_STREQ(Pointer(At<std::uint32_t>(constant, 4)), "tstMinusOne");
    EXPECT_EQ(constant[8], 3);
    EXPECT_EQ(At<std::int32_t>(constant, 9), -1);
}

TEST_F(RawHost, ACommandWritesItsResultAtTheDocumentedOffsets) {
    std::int32_t a = 40, b = 2;
    void* slots[] = {nullptr, &a, &b};
    auto block = Block(0, slots, 2, 3);
    const auto add = Pointer<Command>(At<std::uint32_t>(CommandRecord(0), 13));
    ASSERT_EQ(add(block.data()), 1);
    EXPECT_EQ(block[22], 3);
    EXPECT_EQ(At<std::int16_t>(result, 0), 42);
    EXPECT_EQ(At<std::uint32_t>(block.data(), 31), 2u);

    auto other = Block(1, slots, 2, 3);
    EXPECT_EQ(add(other.data()), 0) << "a syntax the command lacks";
    for (std::size_t i = 75; i < 87; ++i) EXPECT_EQ(other[i], 0) << "no error block";
}

TEST_F(RawHost, TheArgumentFlagOfAChangedArgument) {
    char text[] = "echo";
    void* slots[] = {nullptr, text};
    auto block = Block(0, slots, 1, 6);
    const auto echo = Pointer<Command>(At<std::uint32_t>(CommandRecord(1), 13));
    ASSERT_EQ(echo(block.data()), 1);
    EXPECT_STREQ(result, "echo");
    EXPECT_EQ(At<std::uint32_t>(block.data(), 31), 4u);
    EXPECT_EQ(flags[1], 'O');
    flags[1] = 'C';
    ASSERT_EQ(echo(block.data()), 1);
    EXPECT_EQ(flags[1], 'C');
}

TEST_F(RawHost, AnErrorBlockInEnglishAndItsRelease) {
    ASSERT_EQ(entry(12, 1, Pointer<void*>(module)), 1);
    std::int32_t number = 6, severity = 2;
    void* slots[] = {nullptr, &number, &severity};
    auto block = Block(1, slots, 2, 0);
    const auto fail = Pointer<Command>(At<std::uint32_t>(CommandRecord(2), 13));
    EXPECT_EQ(fail(block.data()), 0);
    EXPECT_EQ(At<std::int32_t>(block.data(), 39), 6);
    EXPECT_EQ(At<std::uint16_t>(block.data(), 75), 2);
    EXPECT_EQ(At<std::int16_t>(block.data(), 77), 2);
    EXPECT_EQ(At<std::int32_t>(block.data(), 79), 6);
    const auto* list = Pointer<const std::uint8_t*>(At<std::uint32_t>(block.data(), 83));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(At<std::uint16_t>(list, 0), 0);
    EXPECT_STREQ(Pointer(At<std::uint32_t>(list, 2)), "Chart not created, use GrCreate");
    EXPECT_EQ(At<std::uint32_t>(list, 8), 0u) << "entry 1 stays empty";

    ASSERT_EQ(entry(9, 0, block.data() + 75), 1);
    for (std::size_t i = 75; i < 87; ++i) EXPECT_EQ(block[i], 0) << i;
}

TEST_F(RawHost, RefusedRequestCodes) {
    for (std::int16_t code : {-5, 0, 11, 13, 14, 15, 16, 18, 32767}) {
        std::array<std::uint8_t, 32> block;
        block.fill(0x3C);
        EXPECT_EQ(entry(code, 1, block.data()), 0) << code;
        for (std::uint8_t byte : block) ASSERT_EQ(byte, 0x3C) << code;
    }
}

TEST_F(RawHost, Request8WithZeroOneAndTwo) {
    struct Case {
        std::uint32_t value;
        std::int32_t result;
        bool filled;
    };
    for (const Case& c : {Case{0, 1, false}, Case{1, 1, true}, Case{2, 0, false}}) {
        std::array<std::uint8_t, 11> record;
        record.fill(0xEE);
        std::array<std::uint8_t, 12> shape{};
        Put(shape.data(), 4, Address(record.data()));
        EXPECT_EQ(entry(8, c.value, shape.data()), c.result) << c.value;
        for (std::uint8_t byte : shape) EXPECT_EQ(byte, 0) << "released and cleared";
        if (c.filled) {
            EXPECT_EQ(*Pointer<const std::uint16_t*>(At<std::uint32_t>(record.data(), 0)), 100);
            const std::uint8_t tail[] = {3, 2, 0, 1, 0, 0, 0};
            EXPECT_EQ(std::memcmp(record.data() + 4, tail, sizeof tail), 0);
        } else {
            EXPECT_EQ(record[0], 0xEE);
        }
    }
}

TEST_F(RawHost, TextsAndTheNumberFive) {
    std::uint32_t text = 0;
    ASSERT_EQ(entry(4, 1, &text), 1);
    EXPECT_STREQ(Pointer(text), "Test component");
    ASSERT_EQ(entry(6, 0, &text), 1);
    EXPECT_STREQ(Pointer(text), "kvlang.hlp");
    std::uint32_t five = 0;
    ASSERT_EQ(entry(10, 0, &five), 1);
    EXPECT_EQ(five, 5u);

    char buffer[64] = {};
    std::array<std::uint8_t, 12> request{};
    Put<std::uint16_t>(request.data(), 0, 6);
    Put<std::uint16_t>(request.data(), 2, 0);
    Put<std::uint16_t>(request.data(), 4, sizeof buffer);
    Put(request.data(), 6, Address(buffer));
    ASSERT_EQ(entry(17, Address(library), request.data()), 1);
    EXPECT_EQ(At<std::uint16_t>(request.data(), 10), 1);
    EXPECT_STREQ(buffer,
                 "Graphe non cr\xE9\xE9, utilisez GrCr\xE9"
                 "e");
}

}  // namespace
