// The Java component's error box: before an error block is filled, the text that KVJAV.ERR
// beside the library holds for the error's number is shown to the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/HostRecords.h"

namespace kv::java {

constexpr std::size_t kErrorBoxTextLimit = 1024;

// Reads one value of an INI-style file: (section, key) -> value, empty when absent.
using ProfileLookup = std::function<std::string(const std::string&, const std::string&)>;

// The text of KVJAV.ERR for `number`: "MSG", two line feeds, then each "HLP1", "HLP2", ... line
// followed by a line feed until the first empty one; at most `limit` characters. Empty when the
// section or its "MSG" is missing.
std::string ComposeErrorText(const ProfileLookup& lookup, std::int32_t number,
                             std::size_t limit = kErrorBoxTextLimit);

// A lookup over the text of an INI file (the native build's profile reader): sections and keys
// match without regard to ASCII case, blanks around names and values are dropped, a value in
// matching quotes loses them.
ProfileLookup ProfileFromText(std::string text);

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

// What the box asks of the system (java/component/win32, java/component/posix):
// a lookup into the profile file at `path`, every answer empty when the file is missing;
ProfileLookup ErrorFileLookup(const std::string& path);
// and showing the text until the user has read it (a modal message box; standard error natively).
void ShowErrorText(const char* text, const char* caption);

}  // namespace kv::java
