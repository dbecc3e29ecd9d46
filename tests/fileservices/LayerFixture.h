// A test with the file layer initialised, a scratch directory, and every handle closed after.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "fileservices/FileLayer.h"

namespace kv::fileservices::test {

// Wraps a test in one initialisation and one finalisation of the layer. SetUp initialises, the
// test opens files from dir_ through Open, and TearDown closes whatever is still open before it
// finalises.
constexpr std::uint16_t kReadShared = kWfRead | kWfOthersReadWrite;

inline void CloseAllHandles() {
    // Covers the 1024 slots, handles 2 to 1025. Slots that are not open answer -1 and are skipped,
    // so a test may close its own handles first.
    for (WfHandle h = 2; h < 1026; ++h) {
        if (WF_hGetH32(h) != -1) WF_bCloseFile(h);
    }
}

class LayerFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(WF_bInitModule(100, 1, "x"), 1); }
    void TearDown() override {
        CloseAllHandles();
        EXPECT_EQ(WF_bFinModule(), 1);
    }

    WfHandle Open(const std::string& path, std::uint16_t mode = kReadShared) {
        WfHandle handle = 0;
        EXPECT_EQ(WF_bOpenFile(path.c_str(), mode, &handle), 1) << path;
        return handle;
    }

    TempDir dir_;
};

}  // namespace kv::fileservices::test
