// The Java component's error box: KVJAV.ERR looked up and its text shown before the error block
// is filled.
#include <cstring>
#include <utility>

#include "framework/Errors.h"
#include "framework/Platform.h"

namespace kv {

ErrorBox::ErrorBox(KvInstance instance, std::uint16_t section, std::string errorFile)
    : instance_(instance), section_(section), errorFile_(std::move(errorFile)) {
    if (errorFile_.empty()) errorFile_ = ErrorFilePath(instance_);
    std::strncpy(caption_, kCaption, sizeof caption_ - 1);
}

bool ErrorBox::Show(std::int32_t number) {
    lastError_ = number;
    const std::string text = ComposeErrorText(ErrorFileLookup(errorFile_), number);
    std::memset(text_, 0, sizeof text_);
    if (text.empty()) return false;
    std::memcpy(text_, text.data(),
                text.size() < kErrorBoxTextLimit ? text.size() : kErrorBoxTextLimit);
    ShowErrorText(text_, caption_);
    return true;
}

}  // namespace kv
