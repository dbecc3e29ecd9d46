// The table that turns the host's small-integer file handles into system handles. Entry 0 heads
// the circular list of free slots, entry 1 the circular list of open slots (newest first); the
// slots are entries 2 to 1025 and a slot's index is the handle the host sees.
#pragma once

#include <cstdint>

#include "fileservices/FileLayer.h"

namespace kv::fileservices {

class HandleTable {
public:
    static constexpr std::int16_t kFreeHead = 0;
    static constexpr std::int16_t kOpenHead = 1;
    static constexpr std::int16_t kFirstSlot = 2;
    static constexpr std::int16_t kEntryCount = 1026;
    static constexpr std::int32_t kCapacity = kEntryCount - kFirstSlot;

    HandleTable();

    // Moves the first free slot to the front of the open list and stores the system handle in
    // it; -1 when every slot is taken.
    WfHandle Take(WfSysHandle system);
    bool HasFreeSlot() const { return entries_[kFreeHead].next != kFreeHead; }
    // Moves an open slot back to the front of the free list, so it is the next one taken.
    bool Release(WfHandle handle);
    // The slot's system handle; -1 for a free slot or an index outside the slots.
    WfSysHandle SystemHandle(WfHandle handle) const;
    bool IsOpen(WfHandle handle) const { return SystemHandle(handle) != -1; }

private:
    struct Entry {
        std::int16_t next;
        std::int16_t previous;
        WfSysHandle system;
    };

    void Unlink(std::int16_t index);
    void PushFront(std::int16_t head, std::int16_t index);
    static bool IsSlot(WfHandle handle) { return handle >= kFirstSlot && handle < kEntryCount; }

    Entry entries_[kEntryCount];
};

}  // namespace kv::fileservices
