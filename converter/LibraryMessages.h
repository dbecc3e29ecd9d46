#pragma once

#include <string>

// What the image library and its codecs say while a page is converted. Left alone, libtiff
// writes every warning, and every tag it does not know, to the terminal: a wall of "Internal
// error" lines on conversions that succeed. All of it comes to one handler here instead; it
// keeps the last real error for the page being converted on the calling thread, and drops the
// rest.
namespace kv::converter {

// Sets the handler for the library's messages and libtiff's warnings and errors; process-wide,
// done once by ImageLibrarySession.
void InstallLibraryMessageHandlers();

// The page whose messages the calling thread collects while this object lives. Scopes nest: an
// inner one (a page's load) passes what it hears on to the outer one (the whole page).
class PageMessages {
public:
    PageMessages();
    ~PageMessages();
    PageMessages(const PageMessages&) = delete;
    PageMessages& operator=(const PageMessages&) = delete;

    // Why the page failed, on one line: libtiff's first error, else the library's last
    // message; empty if neither said anything.
    const std::string& Reason() const { return tiffError_.empty() ? lastError_ : tiffError_; }
    // libtiff reported an error while this scope lived: the library may still hand over a
    // picture, but its pixels are not (all) the file's.
    bool TiffFailed() const { return !tiffError_.empty(); }
    void Record(const std::string& line, bool fromTiff);

private:
    PageMessages* outer_;
    std::string lastError_;
    std::string tiffError_;
};

// One line for standard error about a page: "pixoran: photos\a.jpg: Not a JPEG file\n", the
// page named as the program names it in its progress lines.
std::string NoteLine(const std::string& page, const std::string& text);

}  // namespace kv::converter
