// Arguments and results in the parameter block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/Parameters.h"

namespace {

// Checks how results are written into a parameter block and how arguments are read out of it.
// Param supplies a zeroed block whose result points at its own 32-byte array, filled with 0x77 so
// that a byte nobody wrote stands out. A copied Param would still point at the first one's array,
// so the tests build a new one where they need it. The result tests set resultType to what the
// host accepts, call the framework and inspect block and array; the argument tests need no result
// and use a bare block.
struct Param {
    Param() {
        std::memset(&block, 0, sizeof block);
        std::memset(result, 0x77, sizeof result);
        block.result = result;
        // Half of the array, so a write past the capacity lands in bytes the tests can still
        // examine.
        block.capacity = 16;
    }
    _stKRPARAM block;
    unsigned char result[32];
};

using Writer = std::int32_t (*)(_stKRPARAM*);

TEST(Results, EachWriterWritesOnlyWhenTheHostAcceptsItsType) {
    struct Case {
        const char* name;
        std::uint8_t type;
        Writer write;
        std::uint32_t size;
        std::vector<unsigned char> bytes;
    };
    // Static, so the lambda below can use it without a capture; only a captureless lambda converts
    // to the Writer pointer.
    static const std::uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Case cases[] = {
        {"1", 1, [](_stKRPARAM* p) { return kv::WriteInt16Result(p, -2); }, 2, {0xFE, 0xFF}},
        {"2",
         2,
         [](_stKRPARAM* p) { return kv::WriteInt32Result(p, 2, 0x01020304); },
         4,
         {4, 3, 2, 1}},
        {"3", 3, [](_stKRPARAM* p) { return kv::WriteWordResult(p, 1); }, 2, {1, 0}},
        {"4",
         4,
         [](_stKRPARAM* p) { return kv::WriteInt64Result(p, 0x1122334455667788ull); },
         8,
         {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}},
        {"5", 5, [](_stKRPARAM* p) { return kv::WriteInt32Result(p, 5, 5); }, 4, {5, 0, 0, 0}},
        {"7",
         7,
         [](_stKRPARAM* p) { return kv::WriteInt32Result(p, 7, -1); },
         4,
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"8",
         8,
         [](_stKRPARAM* p) { return kv::WriteTenByteResult(p, ten); },
         10,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"11", 11, [](_stKRPARAM* p) { return kv::WriteInt32Result(p, 11, 258); }, 4, {2, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // Types 9 and 10 are accepted by each writer here, which must then replace them with the
        // type it really wrote.
        for (std::uint8_t accepted : {c.type, std::uint8_t{9}, std::uint8_t{10}}) {
            Param p;
            p.block.resultType = accepted;
            EXPECT_EQ(c.write(&p.block), 1) << c.name;
            // The plus turns the byte into an int, so a failure prints a number and not a
            // character.
            EXPECT_EQ(+p.block.resultType, c.type) << c.name;
            EXPECT_EQ(+p.block.resultSize, c.size) << c.name;
            EXPECT_EQ(std::vector<unsigned char>(p.result, p.result + c.size), c.bytes) << c.name;
            EXPECT_EQ(p.result[c.size], 0x77) << c.name << ": nothing past the value";
        }
        Param refused;
        // A type other than the writer's own: 0 for the writer of type 3, and 3 for the rest. The
        // size of 99 shows that a refusal leaves the block alone.
        refused.block.resultType = c.type == 3 ? 0 : 3;
        refused.block.resultSize = 99;
        EXPECT_EQ(c.write(&refused.block), 0) << c.name;
        EXPECT_EQ(+refused.block.resultType, c.type == 3 ? 0 : 3) << c.name;
        EXPECT_EQ(+refused.block.resultSize, 99u) << c.name;
        EXPECT_EQ(refused.result[0], 0x77) << c.name;
    }
}

TEST(Results, A32BitIntegerOnlyAsTheTypesThatHoldOne) {
    // The types 2, 5, 7 and 11 are left out because WriteInt32Result does write those, as the test
    // above shows.
    for (std::uint8_t type : {std::uint8_t{1}, std::uint8_t{3}, std::uint8_t{4}, std::uint8_t{6},
                              std::uint8_t{8}, std::uint8_t{12}}) {
        Param p;
        p.block.resultType = 9;  // accepts anything: only the writer's own check can refuse
        p.block.resultSize = 99;
        EXPECT_EQ(kv::WriteInt32Result(&p.block, type, 1), 0) << +type;
        EXPECT_EQ(+p.block.resultType, 9) << +type;
        EXPECT_EQ(+p.block.resultSize, 99u) << +type;
        EXPECT_EQ(p.result[0], 0x77) << +type;
    }
}

TEST(Results, TextIsCutToTheBufferAndAlwaysTerminated) {
    struct Case {
        const char* text;
        std::int32_t length;
        std::uint32_t capacity;
        std::string expected;
    };
    // A length of -1 takes the whole text. A capacity of 8 leaves 7 characters and the 0, and a
    // capacity of 1 leaves just the 0.
    const Case cases[] = {
        {"hello", -1, 16, "hello"},
        {"hello", 3, 16, "hel"},
        {"hello", 40, 16, "hello"},  // a given length stops at the text's own end
        {"a text longer than the buffer", -1, 8, "a text "},
        {nullptr, -1, 16, ""},
        {"x", -1, 1, ""},
    };
    for (const Case& c : cases) {
        Param p;
        p.block.resultType = 6;
        p.block.capacity = c.capacity;
        EXPECT_EQ(kv::WriteTextResult(&p.block, c.text, c.length), 1);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(p.result)), c.expected);
        // The size leaves out the terminating 0.
        EXPECT_EQ(+p.block.resultSize, c.expected.size());
        EXPECT_EQ(p.result[c.capacity], 0x77) << "nothing written past the capacity";
    }
}

TEST(Results, SizeBufferAndDeclaredText) {
    Param p;
    p.block.resultType = 0;
    kv::SetResultSize(&p.block, 12);
    EXPECT_EQ(+p.block.resultSize, 12u);
    const kv::ResultBuffer buffer = kv::ResultBufferOf(&p.block);
    EXPECT_EQ(buffer.data, p.result);
    EXPECT_EQ(buffer.capacity, 16u);
    // Type 0 turns into 6 here, whereas WriteWordResult refuses a block of type 0.
    kv::DeclareTextResult(&p.block, 5);
    EXPECT_EQ(+p.block.resultType, 6);
    EXPECT_EQ(+p.block.resultSize, 5u);
}

TEST(Arguments, ReadersAndMissingSlots) {
    char text[] = "abc";
    std::int32_t number = 0x12348001;
    double real = 2.5;
    void* slots[] = {nullptr, text, &number, &real};
    _stKRPARAM p{};
    p.arguments = slots;
    p.argumentCount = 3;
    EXPECT_STREQ(kv::ArgText(&p, 1), "abc");
    EXPECT_EQ(kv::ArgInt(&p, 2), 0x12348001);
    // The low word of 0x12348001 is 0x8001, which as a signed value is 32769 - 65536 = -32767.
    EXPECT_EQ(kv::ArgInt16(&p, 2), -32767);
    EXPECT_EQ(kv::ArgReal(&p, 3), 2.5);
    // The array ends at slot 3, so the reader has to check the count before it touches a slot.
    EXPECT_STREQ(kv::ArgText(&p, 4), "") << "past the count";
    EXPECT_EQ(kv::ArgInt(&p, 0), 0) << "slot 0 is never read";
    p.arguments = nullptr;
    EXPECT_STREQ(kv::ArgText(&p, 1), "");
}

TEST(Arguments, MarkChangedRespectsCountAndConstantFlag) {
    char flags[] = {0, 'C', 0, 0};
    _stKRPARAM p{};
    p.flags = flags;
    p.argumentCount = 2;
    EXPECT_EQ(kv::MarkArgumentChanged(&p, 1), 0) << "constant argument";
    EXPECT_EQ(flags[1], 'C');
    // Flags are indexed by argument number, like the slots, so argument 2 owns flags[2] and
    // flags[0] is unused.
    EXPECT_EQ(kv::MarkArgumentChanged(&p, 2), 1);
    EXPECT_EQ(flags[2], 'O');
    EXPECT_EQ(kv::MarkArgumentChanged(&p, 3), 0) << "past the count";
    EXPECT_EQ(flags[3], 0);
    EXPECT_EQ(kv::MarkArgumentChanged(&p, -1), 0);
}

TEST(Arguments, SharedWordBehindOffset18) {
    std::int16_t word = 0;
    _stKRPARAM p{};
    EXPECT_EQ(kv::SharedWord(&p), 0) << "no pointer reads as 0";
    kv::SetSharedWord(&p, 3);  // and writes nowhere
    p.sharedWord = &word;
    kv::SetSharedWord(&p, -7);
    EXPECT_EQ(word, -7);
    EXPECT_EQ(kv::SharedWord(&p), -7);
}

}  // namespace
