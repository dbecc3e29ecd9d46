// Telling the host why a command failed: the error block, and the Java component's error box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/HostRecords.h"

namespace kv {

constexpr std::size_t kErrorTextBlockSize = 601;
constexpr std::size_t kErrorMessageSize = 501;

// Fills the error block of `param` with the severity, the number and the message text in the
// module's language, stores the number at offset 39, and returns 0 for the failing command to
// return. Shows the module's error box first when it has one.
std::int32_t ReportError(_stKRPARAM* param, std::int16_t severity, std::int32_t number);

// Request 9: releases the texts of the listed entries (null ones skipped) and the list, then
// clears the block.
void ReleaseErrorBlock(_stERRBLOCK* block);

// The last step of a chart command: takes the pending error code, resets it to 0, and answers
// 1 for 0, an error block for codes 1 to 4, and 0 without an error block for any other code.
std::int32_t CommandResultFor(_stKRPARAM* param, int pendingCode);

template <class Code>
std::int32_t CommandResult(_stKRPARAM* param, Code& pendingCode) {
    const int code = static_cast<int>(pendingCode);
    pendingCode = 0;
    return CommandResultFor(param, code);
}

// Reads one value of an INI-style file: (section, key) -> value, empty when absent.
using ProfileLookup = std::function<std::string(const std::string&, const std::string&)>;

constexpr std::size_t kErrorBoxTextLimit = 1024;

// The text of KVJAV.ERR for `number`: "MSG", two line feeds, then each "HLP1", "HLP2", ... line
// followed by a line feed until the first empty one; at most `limit` characters. Empty when the
// section or its "MSG" is missing.
std::string ComposeErrorText(const ProfileLookup& lookup, std::int32_t number,
                             std::size_t limit = kErrorBoxTextLimit);

// A lookup over the text of an INI file (the native build's profile reader): sections and keys
// match without regard to ASCII case, blanks around names and values are dropped, a value in
// matching quotes loses them.
ProfileLookup ProfileFromText(std::string text);

// The Java component's error box: looks the number up in "KVJAV.ERR" beside the library and
// shows the composed text (a modal message box on win32; standard error natively).
class ErrorBox {
public:
    // `errorFile` names the profile file; empty means KVJAV.ERR beside the library.
    ErrorBox(KvInstance instance, std::uint16_t section, std::string errorFile = {});
    // Shows the box for `number` when KVJAV.ERR has a message for it; true when shown.
    bool Show(std::int32_t number);
    const char* Text() const { return text_; }
    std::int32_t LastError() const { return lastError_; }
    std::uint16_t Section() const { return section_; }

    static constexpr const char* kCaption = "Erreur";

private:
    KvInstance instance_;
    std::uint16_t section_;
    std::string errorFile_;
    char text_[kErrorBoxTextLimit + 1] = {};
    char caption_[256] = {};
    std::int32_t lastError_ = 0;
};

// The path of KVJAV.ERR beside the library of `instance` (the bare name when that path cannot
// be had).
std::string ErrorFilePath(KvInstance instance);

}  // namespace kv
