/*
 * Extracts export names from a PE image by walking its headers, and compares such a list with an
 * expected one. The image is loaded whole, and reads are bounds-checked, giving an empty optional
 * past the end. The section table is collected before any export data, because the directory, the
 * name array and the names are all located by virtual address. A failed read abandons the parse,
 * so a partial list is never returned.
 */
#include "PeExports.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kv::test {
namespace {

class Bytes {
public:
    explicit Bytes(std::vector<unsigned char> data) : data_(std::move(data)) {}

    // Subtracts instead of adding offset and size, so a huge offset cannot wrap around. With 10
    // bytes, offset 8 and size 4 fail because only 2 remain.
    bool Has(uint64_t offset, uint64_t size) const {
        return offset <= data_.size() && size <= data_.size() - offset;
    }
    std::optional<uint32_t> U32(uint64_t offset) const {
        if (!Has(offset, 4)) return std::nullopt;
        return uint32_t(data_[offset]) | uint32_t(data_[offset + 1]) << 8 |
               uint32_t(data_[offset + 2]) << 16 | uint32_t(data_[offset + 3]) << 24;
    }
    std::optional<uint16_t> U16(uint64_t offset) const {
        if (!Has(offset, 2)) return std::nullopt;
        return uint16_t(data_[offset] | data_[offset + 1] << 8);
    }
    std::optional<std::string> CString(uint64_t offset) const {
        if (!Has(offset, 1)) return std::nullopt;
        auto begin = data_.begin() + static_cast<std::ptrdiff_t>(offset);
        auto end = std::find(begin, data_.end(), 0);
        // A string with no zero byte before the end of the file is refused, not cut short.
        if (end == data_.end()) return std::nullopt;
        return std::string(begin, end);
    }

private:
    std::vector<unsigned char> data_;
};

struct Section {
    uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

// Maps a relative virtual address to a file offset through the section table.
std::optional<uint64_t> RvaToOffset(const std::vector<Section>& sections, uint32_t rva) {
    for (const Section& s : sections) {
        // Taking the larger size means the resulting offset can lie past the end of the file, so
        // callers still need the checks in Bytes.
        uint32_t span = std::max(s.virtualSize, s.rawSize);
        if (rva >= s.virtualAddress && rva - s.virtualAddress < span) {
            // With a section at 0x1000 stored from 0x400, address 0x1010 becomes 0x410.
            return uint64_t(s.rawOffset) + (rva - s.virtualAddress);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> ReadPeExportNames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes file(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));

    auto peOffset = file.U32(0x3c);
    // An empty optional compares unequal to the signature, so an offset beyond the file is refused
    // here too.
    if (!peOffset || file.U32(*peOffset) != 0x00004550u) return std::nullopt;  // "PE\0\0"
    uint64_t coff = *peOffset + 4;
    auto sectionCount = file.U16(coff + 2);
    auto optionalSize = file.U16(coff + 16);
    auto magic = file.U16(coff + 20);
    if (!sectionCount || !optionalSize || !magic) return std::nullopt;
    // The data directories start at 96 (PE32) or 112 (PE32+) into the optional header.
    uint64_t directories = coff + 20 + (*magic == 0x20b ? 112 : 96);
    auto exportRva = file.U32(directories);
    if (!exportRva) return std::nullopt;

    std::vector<Section> sections;
    // The optional header varies in length, so its recorded size locates the section table.
    uint64_t table = coff + 20 + *optionalSize;
    for (unsigned i = 0; i < *sectionCount; ++i) {
        uint64_t at = table + i * 40ull;
        auto vsize = file.U32(at + 8), va = file.U32(at + 12), rsize = file.U32(at + 16),
             raw = file.U32(at + 20);
        if (!vsize || !va || !rsize || !raw) return std::nullopt;
        sections.push_back({*va, *vsize, *raw, *rsize});
    }
    // A zero address means there is no export directory: an empty list, as opposed to nullopt for
    // a failed parse.
    if (*exportRva == 0) return std::vector<std::string>{};

    auto dir = RvaToOffset(sections, *exportRva);
    if (!dir) return std::nullopt;
    auto nameCount = file.U32(*dir + 24);
    auto namesRva = file.U32(*dir + 32);
    if (!nameCount || !namesRva) return std::nullopt;
    auto names = RvaToOffset(sections, *namesRva);
    // The count is widened before multiplying: 0x40000000 names times 4 would wrap to 0 in 32 bits
    // and pass.
    if (!names || !file.Has(*names, uint64_t(*nameCount) * 4)) return std::nullopt;

    std::vector<std::string> result;
    for (uint32_t i = 0; i < *nameCount; ++i) {
        auto nameRva = file.U32(*names + i * 4ull);
        auto at = nameRva ? RvaToOffset(sections, *nameRva) : std::nullopt;
        auto name = at ? file.CString(*at) : std::nullopt;
        if (!name) return std::nullopt;
        result.push_back(*name);
    }
    return result;
}

ExportDifference CompareExports(std::vector<std::string> actual,
                                std::vector<std::string> expected) {
    // set_difference needs sorted ranges. Repeats count: "a" twice in actual against one in
    // expected leaves one "a" in extra.
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    ExportDifference d;
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                        std::back_inserter(d.missing));
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                        std::back_inserter(d.extra));
    return d;
}

std::optional<std::vector<std::string>> ReadNameList(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Tested after trimming, so a line of only spaces counts as blank.
        if (!line.empty() && line[0] != '#') names.push_back(line);
    }
    return names;
}

}  // namespace kv::test
