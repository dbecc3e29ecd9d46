#include "converter/PageArena.h"

#include <new>

#include "converter/PageMemory.h"

namespace kv::converter {

namespace {

// Each block starts with a prefix naming the arena that owns it (null for the heap), so a block is
// given back to where it came from whatever the arena of the thread is by then.
constexpr size_t kPrefix = PageArena::kAlignment;
static_assert(sizeof(PageArena*) <= kPrefix);

thread_local PageArena* current = nullptr;

unsigned char* NewMemory(size_t size, PageArena* owner) {
    if (size > size_t(-1) - kPrefix) return nullptr;
    auto* memory = static_cast<unsigned char*>(
        ::operator new(size + kPrefix, std::align_val_t(PageArena::kAlignment), std::nothrow));
    if (memory) *reinterpret_cast<PageArena**>(memory) = owner;
    return memory;
}

void DeleteMemory(unsigned char* memory) {
    ::operator delete(memory, std::align_val_t(PageArena::kAlignment));
}

}  // namespace

PageArena::~PageArena() {
    for (Slot& slot : slots_) DeleteMemory(slot.memory);
}

PageArena::Scope::Scope(PageArena& arena) : outer_(current) {
    current = &arena;
}

PageArena::Scope::~Scope() {
    current = outer_;
}

// The smallest free block that is large enough; else the largest free one, grown. New memory is
// never cleared: whoever asked for it writes it.
void* PageArena::Take(size_t size) {
    Slot* fit = nullptr;
    Slot* largest = nullptr;
    for (Slot& slot : slots_) {
        if (slot.used) continue;
        if (slot.capacity >= size && (!fit || slot.capacity < fit->capacity)) fit = &slot;
        if (!largest || slot.capacity > largest->capacity) largest = &slot;
    }
    if (!fit && largest) {
        // The old block goes first, so the two are never held at once.
        DeleteMemory(largest->memory);
        *largest = Slot{};
        largest->memory = NewMemory(size, this);
        if (largest->memory) {
            CommitPageBlock(largest->memory, size + kPrefix);
            largest->capacity = size;
            fit = largest;
        }
    }
    if (!fit) return nullptr;
    fit->used = true;
    return fit->memory + kPrefix;
}

void PageArena::GiveBack(unsigned char* memory) {
    for (Slot& slot : slots_) {
        if (slot.memory == memory) slot.used = false;
    }
}

void PageArena::Trim() {
    for (Slot& slot : slots_) {
        if (slot.used || slot.capacity <= keptBytes_) continue;
        DeleteMemory(slot.memory);
        slot = Slot{};
    }
}

size_t PageArena::HeldBytes() const {
    size_t bytes = 0;
    for (const Slot& slot : slots_) bytes += slot.capacity;
    return bytes;
}

void* AllocatePageBlock(size_t size) {
    if (current && size >= PageArena::kMinimumBlock) {
        if (void* block = current->Take(size)) return block;
    }
    unsigned char* memory = NewMemory(size, nullptr);
    return memory ? memory + kPrefix : nullptr;
}

void FreePageBlock(void* block) {
    if (!block) return;
    unsigned char* memory = static_cast<unsigned char*>(block) - kPrefix;
    if (PageArena* owner = *reinterpret_cast<PageArena**>(memory)) {
        owner->GiveBack(memory);
    } else {
        DeleteMemory(memory);
    }
}

}  // namespace kv::converter
