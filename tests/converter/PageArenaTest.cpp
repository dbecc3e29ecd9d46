#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "converter/PageArena.h"

#ifdef _WIN32
#include <vector>

#include "platform/win32/KvWindows.h"
// After KvWindows.h: the working-set query.
#include <psapi.h>
#endif

namespace kv::converter {
namespace {

constexpr size_t kMegabyte = size_t{1} << 20;

bool Aligned(const void* block) {
    return reinterpret_cast<uintptr_t>(block) % PageArena::kAlignment == 0;
}

// The next page's block is the last page's memory; small blocks, and blocks asked for outside a
// worker's scope, are the heap's and leave the arena as it was.
TEST(PageArena, NextPageReusesTheBlock) {
    PageArena arena(64 * kMegabyte);
    {
        const PageArena::Scope scope(arena);
        void* page = AllocatePageBlock(8 * kMegabyte);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(Aligned(page));
        std::memset(page, 0xAB, 8 * kMegabyte);
        FreePageBlock(page);
        void* next = AllocatePageBlock(6 * kMegabyte);
        EXPECT_EQ(next, page);
        void* small = AllocatePageBlock(1000);
        ASSERT_NE(small, nullptr);
        EXPECT_TRUE(Aligned(small));
        FreePageBlock(small);
        FreePageBlock(next);
    }
    void* outside = AllocatePageBlock(8 * kMegabyte);
    ASSERT_NE(outside, nullptr);
    FreePageBlock(outside);
    EXPECT_EQ(arena.HeldBytes(), 8 * kMegabyte);
}

// After a page above the kept size its block is given back, but only once it is free; blocks
// within the kept size stay.
TEST(PageArena, TrimGivesBackOnlyFreeBlocksAboveTheKeptSize) {
    PageArena arena(16 * kMegabyte);
    const PageArena::Scope scope(arena);
    void* huge = AllocatePageBlock(32 * kMegabyte);
    void* page = AllocatePageBlock(4 * kMegabyte);
    ASSERT_NE(huge, nullptr);
    ASSERT_NE(page, nullptr);
    arena.Trim();
    EXPECT_EQ(arena.HeldBytes(), 36 * kMegabyte);
    FreePageBlock(huge);
    FreePageBlock(page);
    arena.Trim();
    EXPECT_EQ(arena.HeldBytes(), 4 * kMegabyte);
}

// More blocks at once than the arena holds come from the heap; a block goes back to the arena it
// came from, whichever arena its thread has by then.
TEST(PageArena, BlocksGoBackWhereTheyCameFrom) {
    PageArena first(64 * kMegabyte);
    PageArena second(64 * kMegabyte);
    void* blocks[3] = {};
    {
        const PageArena::Scope scope(first);
        for (void*& block : blocks) {
            block = AllocatePageBlock(2 * kMegabyte);
            ASSERT_NE(block, nullptr);
        }
    }
    EXPECT_EQ(first.HeldBytes(), 4 * kMegabyte);
    const PageArena::Scope scope(second);
    for (void* block : blocks) FreePageBlock(block);
    EXPECT_EQ(second.HeldBytes(), 0u);
    const PageArena::Scope again(first);
    void* reused = AllocatePageBlock(2 * kMegabyte);
    EXPECT_TRUE(reused == blocks[0] || reused == blocks[1]);
    FreePageBlock(reused);
}

#ifdef _WIN32
// Whether every page of a range is in the process's working set.
bool AllPresent(const void* start, size_t size) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const uintptr_t page = system.dwPageSize;
    const uintptr_t first = reinterpret_cast<uintptr_t>(start) / page * page;
    std::vector<PSAPI_WORKING_SET_EX_INFORMATION> pages;
    for (uintptr_t at = first; at < reinterpret_cast<uintptr_t>(start) + size; at += page) {
        pages.emplace_back();
        pages.back().VirtualAddress = reinterpret_cast<void*>(at);
    }
    if (!QueryWorkingSetEx(GetCurrentProcess(), pages.data(),
                           DWORD(pages.size() * sizeof pages[0]))) {
        return false;
    }
    for (const auto& entry : pages) {
        if (!entry.VirtualAttributes.Valid) return false;
    }
    return true;
}

// A worker's new block has every page in before the decoder first writes it, where the system
// lets a process lock its pages; a block from the heap has only what the heap touched.
TEST(PageArena, NewBlockIsBroughtInWhole) {
    constexpr size_t kSize = 8 * kMegabyte;
    void* probe = VirtualAlloc(nullptr, kSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(probe, nullptr);
    SIZE_T minimum = 0, maximum = 0;
    ASSERT_TRUE(GetProcessWorkingSetSize(GetCurrentProcess(), &minimum, &maximum));
    SetProcessWorkingSetSize(GetCurrentProcess(), minimum + kSize, maximum + kSize);
    const bool locks = VirtualLock(probe, kSize);
    if (locks) VirtualUnlock(probe, kSize);
    SetProcessWorkingSetSize(GetCurrentProcess(), minimum, maximum);
    VirtualFree(probe, 0, MEM_RELEASE);
    if (!locks) GTEST_SKIP() << "this system lets no process lock its pages";

    PageArena arena(64 * kMegabyte);
    const PageArena::Scope scope(arena);
    void* page = AllocatePageBlock(kSize);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(AllPresent(page, kSize));
    FreePageBlock(page);
}
#endif

}  // namespace
}  // namespace kv::converter
