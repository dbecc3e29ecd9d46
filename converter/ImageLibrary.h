#pragma once

#include <string>

// The few decisions the batch driver takes from the image library, kept behind this header so
// that only the pipeline sees the library itself.
namespace kv::converter {

// Starts the library with its external plug-ins allowed for the lifetime of the object.
class ImageLibrarySession {
public:
    ImageLibrarySession();
    ~ImageLibrarySession();
    ImageLibrarySession(const ImageLibrarySession&) = delete;
    ImageLibrarySession& operator=(const ImageLibrarySession&) = delete;
};

enum class FileFormat { Unknown, Tiff, Other };

// The library's format for the file name, by extension only (the content is never looked at).
FileFormat FormatOfFileName(const std::string& path);

// The library's format number (its FREE_IMAGE_FORMAT) for the file name, by extension only. The
// library's own lookup tokenises with strtok, whose state is shared by every thread, so calls
// from the batch's workers must all come through here.
int LibraryFormatOfFileName(const std::string& path);

// True when the extension names BMP, JPEG, PNG or TIFF.
bool IsDestinationExtension(const std::string& extension);

}  // namespace kv::converter
