#include "converter/LibraryMessages.h"

#include <FreeImage.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kv::converter {

namespace {

thread_local PageMessages* currentPage = nullptr;

// Longer texts are cut: a failure line stays one readable line.
constexpr size_t kMaxReasonLength = 160;

enum class Severity { Warning, Error };

enum class Origin { Library, Tiff };

// libtiff reports as errors a tag that it has no description for and a private tag that it
// cannot store, though it reads the directory on without them: files written by many programs
// (and the library's own look-ups of EXIF tags) give them on pages that are read whole.
bool IsBenign(const char* module) {
    return module && (std::strcmp(module, "TIFFFieldWithTag") == 0 ||
                      std::strcmp(module, "TIFFFetchNormalTag") == 0);
}

// One line of reason: no line breaks, no closing full stop, a bounded length.
std::string ReasonLine(const char* module, const char* text) {
    std::string line = module && *module ? std::string(module) + ": " + text : std::string(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '.')) line.pop_back();
    if (line.size() > kMaxReasonLength) line = line.substr(0, kMaxReasonLength) + "...";
    return line;
}

// The one handler: warnings never stop a page, so only errors are kept, and only for the
// page the calling thread converts.
void Report(Severity severity, Origin origin, const char* module, const char* text) {
    if (severity == Severity::Warning || IsBenign(module) || !currentPage) return;
    currentPage->Record(ReasonLine(module, text), origin == Origin::Tiff);
}

void TiffMessage(Severity severity, const char* module, const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    Report(severity, Origin::Tiff, module, text);
}

void TiffWarning(const char* module, const char* format, va_list arguments) {
    TiffMessage(Severity::Warning, module, format, arguments);
}

void TiffError(const char* module, const char* format, va_list arguments) {
    TiffMessage(Severity::Error, module, format, arguments);
}

// The library sends only failures this way (its plug-ins report why a load or save gave up).
void LibraryMessage(FREE_IMAGE_FORMAT, const char* text) {
    Report(Severity::Error, Origin::Library, nullptr, text ? text : "");
}

}  // namespace

void InstallLibraryMessageHandlers() {
    FreeImage_SetOutputMessage(LibraryMessage);
    TIFFSetWarningHandler(TiffWarning);
    TIFFSetErrorHandler(TiffError);
}

PageMessages::PageMessages() : outer_(currentPage) {
    currentPage = this;
}

PageMessages::~PageMessages() {
    currentPage = outer_;
}

void PageMessages::Record(const std::string& line, bool fromTiff) {
    if (line.empty()) return;
    lastError_ = line;
    if (fromTiff && tiffError_.empty()) tiffError_ = line;
    if (outer_) outer_->Record(line, fromTiff);
}

std::string NoteLine(const std::string& page, const std::string& text) {
    return "pixoran: " + page + ": " + text + "\n";
}

}  // namespace kv::converter
