// The Java component's error box: KVJAV.ERR looked up and its text shown before the error block
// is filled.
#include "ErrorBox.h"

#include <cstring>
#include <utility>

#include "platform/SharedLibrary.h"

namespace kv::java {

std::string ErrorFilePath(KvInstance instance) {
    const std::string library = platform::SharedLibrary::PathOf(instance);
    const std::size_t slash = library.find_last_of("\\/");
    // The separator stays with the directory: "C:\kv\a.dll" gives "C:\kv\KVJAV.ERR".
    return slash == std::string::npos ? "KVJAV.ERR" : library.substr(0, slash + 1) + "KVJAV.ERR";
}

ErrorBox::ErrorBox(KvInstance instance, std::uint16_t section, std::string errorFile)
    : instance_(instance), section_(section), errorFile_(std::move(errorFile)) {
    if (errorFile_.empty()) errorFile_ = ErrorFilePath(instance_);
    // caption_ starts zeroed and its last byte is not written here, so it stays terminated
    // whatever the caption's length.
    std::strncpy(caption_, kCaption, sizeof caption_ - 1);
}

bool ErrorBox::Show(std::int32_t number) {
    // Recorded before the lookup, so LastError gives this number even when no message is found.
    lastError_ = number;
    const std::string text = ComposeErrorText(ErrorFileLookup(errorFile_), number);
    // Clearing removes the previous message and supplies the terminator: text_ has one byte more
    // than the copy below can fill.
    std::memset(text_, 0, sizeof text_);
    if (text.empty()) return false;
    std::memcpy(text_, text.data(),
                text.size() < kErrorBoxTextLimit ? text.size() : kErrorBoxTextLimit);
    ShowErrorText(text_, caption_);
    return true;
}

}  // namespace kv::java
