// The component's growable tables and owned texts. Numbers are 1-based and carried in 16 bits, as
// the host and the drawing code count them; a table holds at most kMaxTableCount elements because
// a 16-bit capacity that grows by 20 wraps above that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kv::chart {

constexpr std::uint16_t kGrowBy = 20;
constexpr std::uint32_t kMaxTableCount = 65520;
constexpr std::size_t kMaxTextLength = 65534;

// True for a 1-based number that a table of the component can ever hold.
constexpr bool IsTableNumber(std::int64_t number) {
    return number >= 1 && number <= static_cast<std::int64_t>(kMaxTableCount);
}

template <typename T>
class DynArray {
public:
    explicit DynArray(std::uint16_t growBy = kGrowBy) : growBy_(growBy ? growBy : kGrowBy) {
        Grow();
    }

    std::uint16_t Count() const { return static_cast<std::uint16_t>(items_.size()); }
    std::uint16_t Capacity() const { return capacity_; }
    std::uint16_t Cursor() const { return cursor_; }

    // False when the table is full: nothing is appended.
    bool Append(T element) {
        if (items_.size() >= kMaxTableCount) return false;
        if (items_.size() == capacity_) Grow();
        items_.push_back(std::move(element));
        return true;
    }

    // The element numbered i, or null outside 1..count.
    T* Element(std::int64_t i) {
        return InRange(i) ? &items_[static_cast<std::size_t>(i - 1)] : nullptr;
    }
    const T* Element(std::int64_t i) const {
        return InRange(i) ? &items_[static_cast<std::size_t>(i - 1)] : nullptr;
    }

    bool RemoveAt(std::int64_t i) {
        if (!InRange(i)) return false;
        items_.erase(items_.begin() + (i - 1));
        return true;
    }

    // Number of the first element for which match(element) holds (and the cursor set to it), else
    // 0.
    template <typename Match>
    std::uint16_t Find(Match match) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (match(items_[i])) {
                cursor_ = static_cast<std::uint16_t>(i + 1);
                return cursor_;
            }
        }
        return 0;
    }
    template <typename Match>
    bool Remove(Match match) {
        return RemoveAt(Find(match));
    }

    void SetCursor(std::uint16_t i) { cursor_ = i; }
    bool SetCurrent(T element) {
        T* place = Element(cursor_);
        if (!place) return false;
        *place = std::move(element);
        return true;
    }
    T* Current() { return Element(cursor_); }
    void Reset() { cursor_ = 0; }
    bool Next() { return ++cursor_ <= Count(); }

    // Elements are released by their own destructors; capacity stays, as the block would.
    void Clear() { items_.clear(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    bool InRange(std::int64_t i) const {
        return i >= 1 && i <= static_cast<std::int64_t>(items_.size());
    }
    // The capacity the host's tables report grows by growBy_; the storage itself is left to the
    // vector, which grows geometrically. Reserving each 20 more elements made filling a table
    // quadratic (a series padded to 65,520 values was copied 3,276 times), and reserving at
    // construction made each of 65,520 empty series hold a block.
    void Grow() {
        std::uint32_t grown = std::uint32_t{capacity_} + growBy_;
        capacity_ = static_cast<std::uint16_t>(grown > 0xFFFF ? 0xFFFF : grown);
    }

    std::uint16_t growBy_;
    std::uint16_t capacity_ = 0;
    std::uint16_t cursor_ = 0;
    std::vector<T> items_;
};

// A table of owned objects: removing or clearing an element destroys the object it holds.
template <typename T>
using PtrArray = DynArray<std::unique_ptr<T>>;

// An owned 8-bit text, possibly absent ("null"). Copies are deep.
class TextValue {
public:
    enum Option : std::uint16_t { kNullAsEmpty = 1, kTrimTrailingBlanks = 2 };

    TextValue() = default;
    explicit TextValue(const char* text, std::uint16_t options = 0) : options_(options) {
        Assign(text);
    }

    // A null source changes nothing; longer texts are cut to kMaxTextLength characters.
    void Assign(const char* text);
    void Reset() {
        text_.clear();
        present_ = false;
    }
    // The text, or null when absent (or "" when absent and kNullAsEmpty is set).
    const char* Get() const;
    // Never null: "" for an absent text.
    const char* Text() const { return present_ ? text_.c_str() : ""; }
    bool IsNull() const { return !present_; }
    std::size_t Length() const { return present_ ? text_.size() : 0; }

private:
    std::string text_;
    bool present_ = false;
    std::uint16_t options_ = 0;
};

}  // namespace kv::chart
