/*
 * Adds HEIF and AVIF reading to FreeImage. Registration runs Init once per format and installs the
 * same Load for both; FreeImage then calls Load with an open handle, and Decode turns the file's
 * bytes into a new bitmap. Decode goes from context to primary image handle to an interleaved RGB
 * plane, copies that plane row by row and attaches the ICC profile last. The libheif objects are
 * held by unique_ptrs, so an early return frees what exists so far, and a failure comes back as a
 * null bitmap.
 */
#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <new>

#include "converter/plugins/DecodedBitmap.h"
#include "converter/plugins/Decoders.h"

// HEIF (HEVC pictures, the phones' HEIC) and AVIF (AV1 pictures) through libheif: the file's
// primary picture, turned and cropped as its transformations say, with its ICC profile.
namespace kv::converter::plugins {

namespace {

// Format number that messages are reported under, for both formats; -1 until Init first runs.
int heifFormat = -1;

struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsDeleter {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// Reports an error as it tests for one, so callers can put a libheif call straight into a
// condition. The text goes through "%s" because it may itself hold a percent sign.
bool Failed(const heif_error& error) {
    if (error.code == heif_error_Ok) return false;
    FreeImage_OutputMessageProc(heifFormat, "%s", error.message ? error.message : "HEIF error");
    return true;
}

// The profile of the primary picture when it is given as ICC; the coded colour parameters
// (nclx) of a file without one are taken as sRGB.
std::vector<uint8_t> IccProfile(const heif_image_handle* handle) {
    // Both types carry ICC bytes and are read the same way. Another type, a size of zero or a
    // failed read gives an empty vector.
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_rICC && type != heif_color_profile_type_prof) return {};
    std::vector<uint8_t> profile(heif_image_handle_get_raw_color_profile_size(handle));
    if (profile.empty() ||
        heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok) {
        return {};
    }
    return profile;
}

// The caller owns the returned bitmap. The bytes in `file` must outlive the context, which reads
// them in place without a copy.
FIBITMAP* Decode(const std::vector<uint8_t>& file) {
    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    if (!context || Failed(heif_context_read_from_memory_without_copy(context.get(), file.data(),
                                                                      file.size(), nullptr))) {
        return nullptr;
    }
    heif_image_handle* primary = nullptr;
    if (Failed(heif_context_get_primary_image_handle(context.get(), &primary))) return nullptr;
    std::unique_ptr<heif_image_handle, HandleDeleter> handle(primary);
    // The picture's size as its header gives it, turned; a grid's is that of the whole grid.
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (!WithinBudget(width, height)) {
        FreeImage_OutputMessageProc(heifFormat, "HEIF picture of %dx%d pixels is too large", width,
                                    height);
        return nullptr;
    }
    // A grid's own box gives the size its tiles are assembled at: it may claim no side longer
    // than the header's longest.
    heif_context_set_maximum_image_size_limit(context.get(), std::max(width, height) + 1);
    SampleLayout layout;
    layout.alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    // A 10-bit picture gives 10 and takes the 16-bit path; an 8-bit one stays with bytes. The
    // clamp also lifts the negative answer for an unknown depth to 8.
    layout.bits = std::clamp(heif_image_handle_get_luma_bits_per_pixel(handle.get()), 8, 16);
    // The chroma has to agree with the layout in channels and sample width, as the layout is all
    // StoreRow is told about the samples. Grey pictures are asked for as RGB too, so
    // colourChannels keeps its default of 3.
    const heif_chroma chroma =
        layout.Deep() ? (layout.alpha ? heif_chroma_interleaved_RRGGBBAA_LE
                                      : heif_chroma_interleaved_RRGGBB_LE)
                      : (layout.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    std::unique_ptr<heif_decoding_options, OptionsDeleter> options(heif_decoding_options_alloc());
    heif_image* decoded = nullptr;
    if (Failed(heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, chroma,
                                 options.get()))) {
        return nullptr;
    }
    std::unique_ptr<heif_image, ImageDeleter> image(decoded);
    // The bitmap and the copy loop follow the size of the decoded image, not the header's.
    const int decodedWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (layout.Deep()) {
        layout.bits = heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved);
    }
    const int sampleBytes = layout.Deep() ? 2 : 1;
    // The stride must cover a whole row of samples, or StoreRow would read past it: 4000 pixels of
    // 10-bit colour with alpha need 4000 * 4 * 2 = 32000 bytes. The product is taken in 64 bits so
    // that a wide row cannot overflow it.
    if (!plane || layout.bits < 8 || layout.bits > 16 || decodedWidth <= 0 ||
        stride < int64_t{decodedWidth} * layout.Channels() * sampleBytes) {
        FreeImage_OutputMessageProc(heifFormat, "HEIF picture decoded to no pixels");
        return nullptr;
    }
    OwnedBitmap bitmap = AllocateFor(layout, decodedWidth, decodedHeight);
    if (!bitmap) return nullptr;
    for (int y = 0; y < decodedHeight; ++y) {
        // Rows are stepped by the stride, which may include padding after the last pixel.
        StoreRow(bitmap.get(), layout, plane + size_t(y) * size_t(stride), 0, y, decodedWidth);
    }
    std::vector<uint8_t> profile = IccProfile(handle.get());
    AttachProfile(bitmap.get(), profile);
    return bitmap.release();
}

// The temporary vector lives until Decode returns, which covers the context's use of it. Running
// out of memory becomes a null result here, so that exception does not travel into the library
// that called.
FIBITMAP* DLL_CALLCONV Load(FreeImageIO* io, fi_handle handle, int, int, void*) {
    try {
        return Decode(ReadWholeFile(io, handle));
    } catch (const std::bad_alloc&) {
        FreeImage_OutputMessageProc(heifFormat, "Not enough memory for the HEIF picture");
        return nullptr;
    }
}

void DLL_CALLCONV Init(Plugin* plugin, int format) {
    // Runs for HEIF first and AVIF second, and keeps the first number: given 40 and then 41, it
    // stays 40.
    heifFormat = heifFormat < 0 ? format : heifFormat;
    plugin->load_proc = Load;
}

}  // namespace

void RegisterHeif() {
    // The library is set up before either format is registered, so before Load can be called.
    heif_init(nullptr);
    FreeImage_RegisterLocalPlugin(Init, "HEIF", "High Efficiency Image File (HEIC)",
                                  "heic,heif,hif", nullptr);
    FreeImage_RegisterLocalPlugin(Init, "AVIF", "AV1 Image File", "avif", nullptr);
}

}  // namespace kv::converter::plugins
