#pragma once

#include <array>
#include <cstddef>

namespace kv::converter {

// A worker's full-size blocks (the image library's decoded page above all), kept from page to
// page. A C runtime gives a block of this size back to the system when it is freed (Windows'
// heap does so above 512 KB, 1 MB on 64-bit), so every page would fault in and zero tens of
// megabytes afresh: that cost more than decoding the page. The arena holds the blocks of one page
// (a decoded page, and a converted copy while the conversion runs) and hands them out again;
// Trim gives back what is above the kept size once the page is done, so one huge picture does
// not pin its memory for the rest of the batch. Used from its worker's thread only.
class PageArena {
public:
    // Every block, the arena's and the heap's alike, is aligned on this many bytes.
    static constexpr size_t kAlignment = 16;
    // Smaller blocks come from the heap, which keeps them itself.
    static constexpr size_t kMinimumBlock = size_t{1} << 20;

    explicit PageArena(size_t keptBytes) : keptBytes_(keptBytes) {}
    ~PageArena();
    PageArena(const PageArena&) = delete;
    PageArena& operator=(const PageArena&) = delete;

    // Blocks of the calling thread come from the arena while a scope lives.
    class Scope {
    public:
        explicit Scope(PageArena& arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PageArena* outer_;
    };

    // Gives back every free block larger than the kept size.
    void Trim();
    // Bytes held in blocks, in use or not.
    size_t HeldBytes() const;

private:
    friend void* AllocatePageBlock(size_t size);
    friend void FreePageBlock(void* block);

    struct Slot {
        unsigned char* memory = nullptr;  // the block's prefix, then its bytes
        size_t capacity = 0;
        bool used = false;
    };

    void* Take(size_t size);
    void GiveBack(unsigned char* memory);

    size_t keptBytes_;
    std::array<Slot, 2> slots_{};
};

// A block for the image library: from the calling thread's arena when it has one and the block is
// large, else from the heap. Null when memory is short. Every block goes back through
// FreePageBlock, on the thread that took it.
void* AllocatePageBlock(size_t size);
void FreePageBlock(void* block);

}  // namespace kv::converter
