/*
 * Stores texts as bounded copies beside a presence flag, which keeps an empty text distinct from
 * an absent one.
 */
#include "chart/model/Containers.h"

#include <cstring>

namespace kv::chart {

void TextValue::Assign(const char* text) {
    if (!text) return;
    std::size_t length = ::strnlen(text, kMaxTextLength);
    text_.assign(text, length);
    present_ = true;
    if (options_ & kTrimTrailingBlanks) {
        std::size_t end = text_.find_last_not_of(' ');
        // An all-blank text becomes empty but stays present.
        text_.erase(end == std::string::npos ? 0 : end + 1);
    }
}

const char* TextValue::Get() const {
    if (present_) return text_.c_str();
    return (options_ & kNullAsEmpty) ? "" : nullptr;
}

}  // namespace kv::chart
