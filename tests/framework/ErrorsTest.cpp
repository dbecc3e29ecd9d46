// Error blocks: filled by ReportError, released by request 9.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MessageFileBuilder.h"
#include "component/TestComponent.h"
#include "framework/BlockAllocator.h"
#include "framework/Errors.h"

namespace {

using kvtest::kTestComponent;

// Holds a parameter block tied to a fresh module and instance, which ReportError fills and request
// 9 empties. Live blocks are counted before the module is made, and the teardown destroys the
// module and expects the same count, so a test that reports an error must release it before it
// ends.
struct ErrorBlocks : ::testing::Test {
    void SetUp() override {
        live = kv::LiveBlockCount();
        ASSERT_EQ(kv::Commande(kTestComponent, 1, 0, &module), 1);
        param.module = module;
        param.instance = kv::ComponentInstance(kTestComponent);
    }
    void TearDown() override {
        kv::Commande(kTestComponent, 2, reinterpret_cast<std::uintptr_t>(module), nullptr);
        EXPECT_EQ(kv::LiveBlockCount(), live) << "no block left allocated";
    }
    // Request 9 takes the error block inside the parameter block, not the parameter block itself.
    void Release() { EXPECT_EQ(kv::Commande(kTestComponent, 9, 0, &param.error), 1); }
    // Reads the first entry without a check, so it may be called only between ReportError and
    // Release.
    std::string Text() const { return param.error.list[0].text; }

    kv::ModuleCore* module = nullptr;
    _stKRPARAM param{};
    long live = 0;
};

TEST_F(ErrorBlocks, EnglishErrorSixFillsTheBlockAndOffset39) {
    kv::Commande(kTestComponent, 12, 1, module);
    EXPECT_EQ(kv::ReportError(&param, 2, 6), 0);
    EXPECT_EQ(+param.error.severity, 2);
    // The count includes a second, blank entry with word 0 and a null text, so one error gives 2.
    EXPECT_EQ(+param.error.count, 2);
    EXPECT_EQ(+param.error.number, 6);
    EXPECT_EQ(+param.errorNumber, 6);
    ASSERT_NE(+param.error.list, nullptr);
    EXPECT_EQ(+param.error.list[0].word, 0);
    EXPECT_EQ(Text(), "Chart not created, use GrCreate");
    EXPECT_EQ(+param.error.list[1].word, 0);
    EXPECT_EQ(+param.error.list[1].text, nullptr);
    EXPECT_EQ(kv::LiveBlockCount(), live + 3) << "module, list and text";
    Release();
    const _stERRBLOCK cleared{};
    // After the release the whole block is zero bytes, the list pointer included, so a second
    // release finds nothing to free.
    EXPECT_EQ(std::memcmp(&param.error, &cleared, sizeof cleared), 0);
}

TEST_F(ErrorBlocks, NoTextAnywhereStillFillsTheBlockWithAnEmptyText) {
    // ReportError returns 0 here as it does when a text is found; the caller learns of the missing
    // text only from the empty string, while the number 77 is still stored.
    EXPECT_EQ(kv::ReportError(&param, 1, 77), 0);
    EXPECT_EQ(+param.error.number, 77);
    EXPECT_EQ(+param.errorNumber, 77);
    EXPECT_EQ(Text(), "");
    Release();
}

TEST_F(ErrorBlocks, TheMessageFileComesFirst) {
    const std::string path = kvtest::WriteTempFile(
        "kvfw_errors.msg", kvtest::MessageFileBuilder().Add(6, 6, "du fichier").Bytes());
    kv::Commande(kTestComponent, 12, reinterpret_cast<std::uintptr_t>(path.c_str()), module);
    // The language is set after the path, and setting one leaves the other alone. In English the
    // resource also has a text for error 6, so reading "du fichier" shows that the file was asked
    // first.
    kv::Commande(kTestComponent, 12, 1, module);
    kv::ReportError(&param, 2, 6);
    EXPECT_EQ(Text(), "du fichier");
    Release();
}

TEST_F(ErrorBlocks, ReleaseSkipsANullTextAndTrustsNoLargerCount) {
    kv::ReportError(&param, 1, 1);
    EXPECT_EQ(Text(), "Premier message");
    param.error.count = 40;  // a host that damaged the count must not walk past the list
    Release();
}

TEST_F(ErrorBlocks, WithoutAModuleTheResourceIsFrenchFromTheBlocksInstance) {
    // Only the parameter block forgets the module; the fixture's own pointer stays, so the
    // teardown can still destroy it.
    param.module = nullptr;
    EXPECT_EQ(kv::ReportError(&param, 1, 1), 0);
    EXPECT_EQ(Text(), "Premier message");
    Release();
}

TEST_F(ErrorBlocks, ReleasingAnEmptyBlockIsHarmless) {
    // Counted with the module alive, so a release that freed the module or another block would
    // show as a lower number.
    const long withModule = kv::LiveBlockCount();
    Release();
    Release();
    const _stERRBLOCK cleared{};
    EXPECT_EQ(std::memcmp(&param.error, &cleared, sizeof cleared), 0);
    EXPECT_EQ(kv::LiveBlockCount(), withModule) << "nothing freed that the block did not hold";
    // The module and the block still serve the next error.
    EXPECT_EQ(kv::ReportError(&param, 1, 1), 0);
    EXPECT_EQ(Text(), "Premier message");
    Release();
}

}  // namespace
