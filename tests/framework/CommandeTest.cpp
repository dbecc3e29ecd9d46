// DLL_bCommande requests, through the framework's own records.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "component/TestComponent.h"
#include "framework/BlockAllocator.h"
#include "framework/Errors.h"
#include "framework/Messages.h"

namespace {

using kvtest::kTestComponent;

// Sends a request on behalf of the test component. Depending on the code, value is a number, a
// handle or an address, and block is what the request reads or fills.
std::int32_t Request(std::int16_t code, std::uintptr_t value, void* block) {
    return kv::Commande(kTestComponent, code, value, block);
}

// Gives each test a module made by request 1 and destroys it with request 2. The block count is
// taken before the module exists, so after the teardown it must be back at exactly that number.
struct ModuleFixture : ::testing::Test {
    void SetUp() override {
        liveBefore = kv::LiveBlockCount();
        ASSERT_EQ(Request(1, 0, &module), 1);
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        // Creation stores the module through block, but destruction takes the module itself in
        // value and leaves block null.
        EXPECT_EQ(Request(2, reinterpret_cast<std::uintptr_t>(module), nullptr), 1);
        EXPECT_EQ(kv::LiveBlockCount(), liveBefore) << "every block handed out came back";
    }
    kv::ModuleCore* module = nullptr;
    long liveBefore = 0;
};

TEST_F(ModuleFixture, CreateGivesAZeroFilledFrenchModuleWithItsComponent) {
    EXPECT_EQ(&module->component, &kTestComponent);
    EXPECT_EQ(module->language, kv::Language::French);
    EXPECT_STREQ(module->messagePath, "");
    // The cast is valid because this module was created by the test component, whose modules are
    // TestModule objects.
    EXPECT_EQ(static_cast<kvtest::TestModule*>(module)->commandsRun, 0);
}

TEST_F(ModuleFixture, LanguageAndMessagePathFollowRequest12) {
    // Request 12 reads its value in two ways: 0 and 1 are languages, while an address is the path
    // of a message file.
    EXPECT_EQ(Request(12, 1, module), 1);
    EXPECT_EQ(module->language, kv::Language::English);
    EXPECT_EQ(Request(12, 0, module), 1);
    EXPECT_EQ(module->language, kv::Language::French);

    const std::string longPath(300, 'p');
    EXPECT_EQ(Request(12, reinterpret_cast<std::uintptr_t>(longPath.c_str()), module), 1);
    // A path of 300 characters is cut to kMessagePathLength and still terminated, as building a
    // string from it requires.
    EXPECT_EQ(std::string(module->messagePath), longPath.substr(0, kv::kMessagePathLength));
    EXPECT_EQ(module->language, kv::Language::French) << "a path leaves the language alone";
}

TEST(Commande, DestroyingNullDoesNothing) {
    const long before = kv::LiveBlockCount();
    // With no module the request still answers 1, so a host may send it whether or not creation
    // succeeded.
    EXPECT_EQ(Request(2, 0, nullptr), 1);
    EXPECT_EQ(kv::LiveBlockCount(), before);
}

TEST(Commande, InfoBlockGetsTablesSectionAndATraceNameCutTo20) {
    std::array<std::uint8_t, sizeof(_stINFO)> raw;
    // The pattern marks bytes the request does not write; the check on raw[0] at the end relies on
    // it.
    raw.fill(0xAB);
    auto* info = reinterpret_cast<_stINFO*>(raw.data());
    ASSERT_EQ(Request(3, 0, info), 1);
    // The unary plus passes a copy of the field. The macros take references, which cannot be bound
    // to a field of a packed record.
    EXPECT_EQ(+info->commandCount, kTestComponent.commandCount);
    EXPECT_EQ(+info->commands, kTestComponent.commands);
    EXPECT_EQ(+info->constantCount, kTestComponent.constantCount);
    EXPECT_EQ(+info->constants, kTestComponent.constants);
    EXPECT_EQ(+info->messageSection, 6);
    // "C:\\TRACE\\TESTCOMPONE" is exactly 20 characters and fills the field without a terminator,
    // so the string is built with an explicit length.
    EXPECT_EQ(std::string(info->traceName, 20), "C:\\TRACE\\TESTCOMPONE");
    EXPECT_EQ(+info->traceEnd, 0);
    EXPECT_EQ(raw[0], 0xAB) << "fields the component does not own stay as they were";
}

TEST(Commande, TitleDescriptionAndHelpFileInBothLanguages) {
    struct Case {
        std::int16_t request;
        std::uintptr_t language;
        const char* expected;
    };
    // Language 7 gives the French text: only 1 means English and other values fall back. The help
    // file is the same in both languages.
    const Case cases[] = {
        {4, 0, "Composant d'essai"}, {4, 1, "Test component"},
        {4, 7, "Composant d'essai"}, {5, 1, "Contains test functions.\r\n"},
        {6, 0, "kvlang.hlp"},        {6, 1, "kvlang.hlp"},
    };
    for (const Case& c : cases) {
        const char* text = nullptr;
        EXPECT_EQ(Request(c.request, c.language, &text), 1);
        EXPECT_STREQ(text, c.expected) << "request " << c.request;
    }
}

TEST(Commande, RefusedRequestsTouchNothing) {
    // An unsupported code must return 0 and leave all 64 bytes of the block as they were, so a
    // host can tell refusal from an empty answer.
    for (std::int16_t code : {-1, 0, 11, 13, 14, 15, 16, 18, 200}) {
        std::array<std::uint8_t, 64> block;
        block.fill(0x5A);
        EXPECT_EQ(Request(code, 1, block.data()), 0) << code;
        for (std::uint8_t byte : block) ASSERT_EQ(byte, 0x5A) << code;
    }
}

TEST(Commande, Request10AlwaysStoresFive) {
    std::uint32_t value = 0xFFFFFFFF;
    EXPECT_EQ(Request(10, 0, &value), 1);
    EXPECT_EQ(value, 5u);
}

TEST(Commande, ModuleNamesFromTheBuiltInListOrTheHostTable) {
    // The built-in list reaches index 18; an index outside it gives an empty string, not null.
    EXPECT_STREQ(kv::ModuleFileName(6), "KV551FIC.DLL");
    EXPECT_STREQ(kv::ModuleFileName(7), "KV553EXE.DLL");
    EXPECT_STREQ(kv::ModuleFileName(18), "KV553ACC.DLL");
    EXPECT_STREQ(kv::ModuleFileName(19), "");
    EXPECT_STREQ(kv::ModuleFileName(-1), "");

    _stMODENTRY entries[3] = {};
    std::strcpy(entries[0].name, "A.DLL");
    std::strcpy(entries[1].name, "B.DLL");
    std::strcpy(entries[2].name, "C.DLL");
    _stMODTABLE table{entries, 3};
    // The host's table replaces the built-in list completely. With three entries, index 6 is out
    // of range and gives an empty string, although the built-in list has a name there.
    ASSERT_EQ(Request(7, reinterpret_cast<std::uintptr_t>(&table), nullptr), 1);
    EXPECT_STREQ(kv::ModuleFileName(2), "C.DLL");
    EXPECT_STREQ(kv::ModuleFileName(3), "");
    EXPECT_STREQ(kv::ModuleFileName(6), "");
    // The table belongs to no module, so it would stay in force for later tests, and its entries
    // are local to this one; value 0 brings the built-in list back.
    ASSERT_EQ(Request(7, 0, nullptr), 1);
    EXPECT_STREQ(kv::ModuleFileName(6), "KV551FIC.DLL");
}

// Request 8 receives an error block whose second word points to the 11-byte record. Natively
// that address covers the list, so only the 32-bit build can pass both.
#if KV_32BIT_LAYOUT
TEST(Commande, Request8FillsTheRecordOnlyForOneAndAlwaysReleases) {
    struct Case {
        std::uintptr_t value;
        std::int32_t result;
        bool filled;
    };
    // Value 0 succeeds without filling the record, 1 fills it, and 2 is refused. The blocks must
    // be released in all three cases.
    for (const Case& c : {Case{0, 1, false}, Case{1, 1, true}, Case{2, 0, false}}) {
        _stVERSIONREC record{};
        _stERRBLOCK block{};
        block.count = 2;
        // Twelve bytes are room for the two entries that count announces.
        block.list = static_cast<_stERRENTRY*>(kv::AllocateBlock(12));
        block.list[0].text = static_cast<char*>(kv::AllocateBlock(601));
        // Counted after both allocations, so a result two lower means that the list and its text
        // were both freed.
        const long live = kv::LiveBlockCount();
        _stVERSIONREC* address = &record;
        // Puts the record's address into the second 32-bit word of the block, at byte 4, whatever
        // field is declared there.
        std::memcpy(reinterpret_cast<char*>(&block) + 4, &address, sizeof address);

        EXPECT_EQ(Request(8, c.value, &block), c.result) << c.value;
        EXPECT_EQ(kv::LiveBlockCount(), live - 2) << c.value;
        if (c.filled) {
            ASSERT_NE(+record.word, nullptr);
            EXPECT_EQ(*record.word, 100);
            EXPECT_EQ(+record.kind, 3);
            const std::uint16_t values[3] = {record.values[0], record.values[1], record.values[2]};
            EXPECT_EQ(values[0], 2);
            EXPECT_EQ(values[1], 1);
            EXPECT_EQ(values[2], 0);
        } else {
            EXPECT_EQ(+record.word, nullptr);
            EXPECT_EQ(+record.kind, 0);
        }
    }
}

#endif

TEST(Commande, Request17LoadsTheResourceInTheAskedLanguage) {
    struct Case {
        std::uint16_t id;
        std::uint16_t language;
        std::uint16_t size;
        std::uint16_t result;
        const char* expected;
    };
    // The size counts the terminator, so 6 has room for "First" and nothing more.
    const Case cases[] = {
        {1, 0, 64, 1, "Premier message"},
        {1, 1, 64, 1, "First message"},
        {1, 1, 6, 1, "First"},
        {1, 2, 64, 1, "Premier message"},  // only 1 is English
        {40, 1, 64, 0, ""},
        {99, 0, 64, 0, ""},
    };
    // The component's own instance travels in value and tells the request which module's resources
    // to search.
    const KvInstance instance = kv::ComponentInstance(kTestComponent);
    for (const Case& c : cases) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        _stTEXTREQ request{c.id, c.language, c.size, buffer, 7};
        EXPECT_EQ(Request(17, reinterpret_cast<std::uintptr_t>(instance), &request), 1);
        // The request returns 1 even when there is no such text; whether one was found is told
        // only by the result field.
        EXPECT_EQ(+request.result, c.result) << c.id;
        if (c.result) {
            EXPECT_STREQ(buffer, c.expected) << c.id;
        }
    }
}

TEST(Commande, RequestsThatWriteABlockRefuseANullOne) {
    // Requests 2 and 7 are not in the list because they take their input in value and accept a
    // null block.
    for (std::int16_t code : {1, 3, 4, 5, 6, 8, 9, 10, 12, 17}) {
        EXPECT_EQ(Request(code, 0, nullptr), 0) << code;
    }
}

}  // namespace

namespace {

// Takes the place of the component's module factory and acts as if no memory were left.
kv::ModuleCore* NoMemory(const kv::Component&) {
    return nullptr;
}

TEST(Commande, ShortMemoryRefusesOrStoresNullAsTheComponentSays) {
    struct Case {
        kv::ShortMemory mode;
        std::int32_t result;
        std::uintptr_t stored;
    };
    // Refuse returns 0 and leaves the caller's variable at 0xA5A5. StoreNull returns 1 and writes
    // null, so with such a component the host must check the pointer as well as the return value.
    const Case cases[] = {{kv::ShortMemory::Refuse, 0, 0xA5A5}, {kv::ShortMemory::StoreNull, 1, 0}};
    for (const Case& c : cases) {
        // The component is copied, so kTestComponent keeps its real factory for the other tests.
        kv::Component starved = kTestComponent;
        starved.createModule = NoMemory;
        starved.onShortMemory = c.mode;
        std::uintptr_t block = 0xA5A5;
        EXPECT_EQ(kv::Commande(starved, 1, 0, &block), c.result);
        EXPECT_EQ(block, c.stored);
    }
}

}  // namespace
