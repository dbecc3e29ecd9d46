/*
 * Hands out and takes back file handles by moving slots between two circular lists, linked by
 * index inside one fixed array, so neither step searches or allocates. Take and Release both
 * unlink a slot and push it to the front of the other list. A system handle of -1 marks a slot as
 * not open, which is how Release refuses a second release.
 */
#include "fileservices/core/HandleTable.h"

namespace kv::fileservices {

HandleTable::HandleTable() {
    for (std::int16_t i = kFirstSlot; i < kEntryCount; ++i) {
        // Slot 2 gets previous 1 and slot 1025 gets next 1026 here; both are replaced below.
        entries_[i] = {static_cast<std::int16_t>(i + 1), static_cast<std::int16_t>(i - 1), -1};
    }
    // Free list 2, 3, ..., 1025 closed into a circle through its head; the open list is empty.
    entries_[kFreeHead] = {kFirstSlot, kEntryCount - 1, kCapacity};
    entries_[kFirstSlot].previous = kFreeHead;
    entries_[kEntryCount - 1].next = kFreeHead;
    entries_[kOpenHead] = {kOpenHead, kOpenHead, -1};
}

WfHandle HandleTable::Take(WfSysHandle system) {
    const std::int16_t slot = entries_[kFreeHead].next;
    if (slot == kFreeHead) return -1;
    Unlink(slot);
    PushFront(kOpenHead, slot);
    entries_[slot].system = system;
    return slot;
}

bool HandleTable::Release(WfHandle handle) {
    if (!IsOpen(handle)) return false;
    Unlink(handle);
    PushFront(kFreeHead, handle);
    entries_[handle].system = -1;
    return true;
}

WfSysHandle HandleTable::SystemHandle(WfHandle handle) const {
    return IsSlot(handle) ? entries_[handle].system : -1;
}

void HandleTable::Unlink(std::int16_t index) {
    // The head is an entry too, so both neighbours exist even for a list's last slot.
    Entry& entry = entries_[index];
    entries_[entry.previous].next = entry.next;
    entries_[entry.next].previous = entry.previous;
}

void HandleTable::PushFront(std::int16_t head, std::int16_t index) {
    const std::int16_t first = entries_[head].next;
    entries_[index].next = first;
    entries_[index].previous = head;
    entries_[first].previous = index;
    entries_[head].next = index;
}

}  // namespace kv::fileservices
