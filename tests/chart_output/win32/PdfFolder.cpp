/*
 * Finds PDF files in a folder named by its Unix path, reaching it with Windows calls by putting Z:
 * before the path. Waiting polls the number of PDFs, then takes the one written last and watches
 * its size until it settles. No listing is kept between calls: each question reads the folder
 * afresh.
 */
#include "PdfFolder.h"

#include <cstdlib>

#include "chart/output/win32/Export.h"
#include "platform/win32/KvWindows.h"

namespace kv::chart::test {
namespace {

// Files of the Unix side are reached through Z:, the Unix root.
std::uint64_t FileSize(const std::string& unixPath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(("Z:" + unixPath).c_str(), GetFileExInfoStandard, &data)) return 0;
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

}  // namespace

std::vector<std::string> PdfFolder::Names() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const std::string pattern = "Z:" + dir_ + "\\*.pdf";
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string PdfFolder::WaitFor(int count) const {
    std::string newest;
    for (int i = 0; i < 120 && newest.empty(); ++i) {
        Sleep(500);
        if (Count() >= count) newest = Newest();
    }
    if (newest.empty()) return "";
    // Two equal readings half a second apart end the wait. Sizes read as 4000, 9000, 9000 take
    // three rounds; the start values 0 and 1 differ only to let the first round run.
    for (std::uint64_t size = 0, last = 1; size != last; Sleep(500)) {
        last = size;
        size = FileSize(newest);
    }
    return newest;
}

std::string PdfFolder::Newest() const {
    std::string best;
    FILETIME bestTime{};
    for (const std::string& name : Names()) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        const std::string path = dir_ + "/" + name;
        if (!GetFileAttributesExA(("Z:" + path).c_str(), GetFileExInfoStandard, &data)) continue;
        // The first readable file is taken whatever its time; on equal times the one listed
        // earlier stays.
        if (best.empty() || CompareFileTime(&data.ftLastWriteTime, &bestTime) > 0) {
            best = path;
            bestTime = data.ftLastWriteTime;
        }
    }
    return best;
}

std::optional<PdfFolder> PdfPrinterFolder() {
    const char* dir = std::getenv("KV_PDF_DIR");
    HDC printer = DefaultPrinterDC();
    if (printer != nullptr) DeleteDC(printer);
    if (dir == nullptr || printer == nullptr) return std::nullopt;
    return PdfFolder(dir);
}

}  // namespace kv::chart::test
