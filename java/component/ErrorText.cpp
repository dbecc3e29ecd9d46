// The text of the Java component's error box, from KVJAV.ERR.
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>

#include "ErrorBox.h"

namespace kv::java {
namespace {

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
    // tolower is undefined for most negative values, which a plain char can hold for bytes above
    // 127; hence the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Unquote(const std::string& value) {
    // The length test keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

using Profile = std::map<std::string, std::map<std::string, std::string>>;

// The first occurrence of a section or key wins, as the system's profile reader does.
void ParseLine(const std::string& raw, std::string& section, Profile& profile) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') return;
    if (line[0] == '[') {
        const std::size_t close = line.find(']');
        // Without a closing bracket, the rest of the line is the name. For "[ 12 ]" close is 5, so
        // the four characters between the brackets are taken and trimming leaves "12".
        section =
            Lower(Trim(line.substr(1, close == std::string::npos ? line.size() - 1 : close - 1)));
        profile[section];
        return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    auto& keys = profile[section];
    // emplace keeps a value already stored, so a later duplicate key is ignored, even under a
    // repeated section header. Trimming comes before unquoting so that blanks inside the quotes
    // survive.
    keys.emplace(Lower(Trim(line.substr(0, equals))), Unquote(Trim(line.substr(equals + 1))));
}

}  // namespace

ProfileLookup ProfileFromText(std::string text) {
    auto profile = std::make_shared<Profile>();
    std::string section;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line feed ends at the text's size, which moves start beyond it and
        // stops the loop.
        if (end == std::string::npos) end = text.size();
        ParseLine(text.substr(start, end - start), section, *profile);
        start = end + 1;
    }
    // Copies of the returned function share the one parsed profile, which lives as long as any of
    // them.
    return [profile](const std::string& name, const std::string& key) -> std::string {
        const auto found = profile->find(Lower(name));
        if (found == profile->end()) return {};
        const auto value = found->second.find(Lower(key));
        return value == found->second.end() ? std::string() : value->second;
    };
}

std::string ComposeErrorText(const ProfileLookup& lookup, std::int32_t number, std::size_t limit) {
    const std::string section = std::to_string(number);
    std::string text = lookup(section, "MSG");
    if (text.empty()) return {};
    text += "\n\n";
    // The numbering must have no gaps: with HLP1 and HLP3 but no HLP2, HLP3 is never read. Each
    // completed pass adds at least two characters, so the limit ends the loop even if the lookup
    // always answers.
    for (int i = 1; text.size() < limit; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "HLP%d", i);
        const std::string line = lookup(section, key);
        if (line.empty()) break;
        text += line;
        text += '\n';
    }
    // A longer text is cut: the box shows the first 1024 characters rather than nothing.
    if (text.size() > limit) text.resize(limit);
    return text;
}

}  // namespace kv::java
