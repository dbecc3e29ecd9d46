// Builds message files byte by byte, so the reader's tests say exactly what lies where.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace kvtest {

// Collects texts in a map keyed by section and identifier, then lays them out as one little-endian
// byte image with absolute offsets. Add and Format only store values and return the builder for
// chaining; Bytes is const and builds a new vector on each call. It reserves the zeroed directory
// first and patches each entry once the position of its table is known, and AppendSection fills
// its own table the same way.
class MessageFileBuilder {
public:
    MessageFileBuilder& Add(std::uint32_t section, std::uint32_t id, const std::string& text) {
        // A second text for the same section and identifier replaces the first.
        sections_[section][id] = text;
        return *this;
    }
    MessageFileBuilder& Format(std::uint16_t format) {
        format_ = format;
        return *this;
    }

    // Header, directory, one table per section, then the texts with their terminating 0.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> bytes = {0, 0};
        Put16(bytes, format_);
        const std::size_t directory = bytes.size();
        // One entry more than there are sections; the extra one stays zero and ends the directory.
        // With one section the entries fill bytes 4 to 19, so its table starts at 20.
        bytes.resize(directory + 8 * (sections_.size() + 1));
        std::size_t entry = directory;
        for (const auto& [section, messages] : sections_) {
            Patch32(bytes, entry, section);
            Patch32(bytes, entry + 4, static_cast<std::uint32_t>(bytes.size()));
            entry += 8;
            AppendSection(bytes, messages);
        }
        return bytes;
    }

    static void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
        bytes.push_back(value & 0xFF);
        bytes.push_back(value >> 8);
    }
    static void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back((value >> (8 * i)) & 0xFF);
    }
    static void Patch32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
        // Comparing at first keeps the subtraction from wrapping. With too little room the bytes
        // stay unchanged and the caller gets no sign of it.
        if (at > bytes.size() || bytes.size() - at < 4) return;
        const std::uint8_t little[4] = {
            static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        std::copy(little, little + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }

private:
    static void AppendSection(std::vector<std::uint8_t>& bytes,
                              const std::map<std::uint32_t, std::string>& messages) {
        const std::size_t table = bytes.size();
        bytes.resize(table + 8 * messages.size() + 4);  // ends with an identifier of 0
        std::size_t entry = table;
        for (const auto& [id, text] : messages) {
            Patch32(bytes, entry, id);
            // Points at the length in front of the text, so it has to be taken before Put32 grows
            // the vector.
            Patch32(bytes, entry + 4, static_cast<std::uint32_t>(bytes.size()));
            entry += 8;
            // The length counts the terminating 0: "t" is stored with 2.
            Put32(bytes, static_cast<std::uint32_t>(text.size() + 1));
            bytes.insert(bytes.end(), text.begin(), text.end());
            bytes.push_back(0);
        }
    }

    std::uint16_t format_ = 1;
    std::map<std::uint32_t, std::map<std::uint32_t, std::string>> sections_;
};

inline std::string WriteTempFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

}  // namespace kvtest
