/*
 * Adds JPEG XL reading to FreeImage by answering libjxl's decoder events. Load reads the whole
 * file and passes it to Decode, which loops over the events: the header fixes the sample layout
 * and allocates the bitmap, the colour event gives the profile, the request for output installs
 * RowOut, and the first finished frame ends the loop. Output carries the bitmap and layout to
 * RowOut, which stores pixels as the decoder delivers them. Errors go through Fail, which reports
 * the reason and returns null.
 */
#include <jxl/decode.h>

#include <memory>
#include <new>

#include "converter/plugins/DecodedBitmap.h"
#include "converter/plugins/Decoders.h"

// JPEG XL through libjxl: the first frame, turned as the file says, in 8-bit samples or, for a
// deeper picture (16-bit, floating point), 16-bit ones, in the colour space the file gives and
// with its profile where that is not sRGB.
namespace kv::converter::plugins {

namespace {

// Stays -1 until Init receives the number FreeImage assigned.
int jxlFormat = -1;

struct DecoderDeleter {
    void operator()(JxlDecoder* decoder) const { JxlDecoderDestroy(decoder); }
};

// Reaches RowOut as its opaque pointer. The bitmap is only borrowed from the OwnedBitmap in
// Decode, so both must stay alive while the decoder can still call back.
struct Output {
    FIBITMAP* bitmap = nullptr;
    SampleLayout layout;
};

// A call may bring only part of a row, and rows need not come in order, so each piece is placed by
// its own x and y. Decode sets no parallel runner, so the calls arrive on its own thread.
void RowOut(void* opaque, size_t x, size_t y, size_t count, const void* pixels) {
    const auto* out = static_cast<const Output*>(opaque);
    StoreRow(out->bitmap, out->layout, pixels, int(x), int(y), int(count));
}

// Grey has no primaries to compare, so white point and transfer curve decide alone. Display P3
// shares both of those with sRGB and is told apart by its primaries, so it keeps its profile.
bool IsSrgb(const JxlColorEncoding& encoding) {
    return (encoding.color_space == JXL_COLOR_SPACE_RGB ||
            encoding.color_space == JXL_COLOR_SPACE_GRAY) &&
           encoding.white_point == JXL_WHITE_POINT_D65 &&
           (encoding.color_space == JXL_COLOR_SPACE_GRAY ||
            encoding.primaries == JXL_PRIMARIES_SRGB) &&
           encoding.transfer_function == JXL_TRANSFER_FUNCTION_SRGB;
}

// The profile of the decoded samples, unless they are sRGB already.
std::vector<uint8_t> DataProfile(const JxlDecoder* decoder) {
    // The target is the colour space of the samples handed out, which can differ from that of the
    // original picture. When there is no encoded form, or it is not sRGB, the ICC form is fetched
    // below.
    JxlColorEncoding encoding{};
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                           &encoding) == JXL_DEC_SUCCESS &&
        IsSrgb(encoding)) {
        return {};
    }
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
            JXL_DEC_SUCCESS ||
        size == 0) {
        return {};
    }
    std::vector<uint8_t> profile(size);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       profile.data(), size) != JXL_DEC_SUCCESS) {
        return {};
    }
    return profile;
}

// Returns null as a bitmap pointer so that a caller can report and leave in one statement.
FIBITMAP* Fail(const char* reason) {
    FreeImage_OutputMessageProc(jxlFormat, "%s", reason);
    return nullptr;
}

FIBITMAP* Decode(const std::vector<uint8_t>& file) {
    std::unique_ptr<JxlDecoder, DecoderDeleter> decoder(JxlDecoderCreate(nullptr));
    if (!decoder ||
        JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                     JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), file.data(), file.size()) != JXL_DEC_SUCCESS) {
        return Fail("JPEG XL decoder could not start");
    }
    // The whole file is already in memory; this tells the decoder that nothing follows it.
    JxlDecoderCloseInput(decoder.get());
    OwnedBitmap bitmap;
    Output output;
    JxlPixelFormat format{};
    std::vector<uint8_t> profile;
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
            case JXL_DEC_BASIC_INFO: {
                JxlBasicInfo info{};
                if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS) {
                    return Fail("JPEG XL header unreadable");
                }
                // The size is checked before anything of it is allocated; the decoder turns the
                // picture upright, so its sides swap for orientations 5 to 8.
                if (!WithinBudget(info.xsize, info.ysize)) return Fail("JPEG XL picture too large");
                const bool transposed = info.orientation >= JXL_ORIENT_TRANSPOSE;
                output.layout.colourChannels = info.num_color_channels == 1 ? 1 : 3;
                output.layout.alpha = info.alpha_bits > 0;
                // Deeper samples are declared as 16 bits whatever the file's depth, because libjxl
                // scales integer output to the full range of its type: a 10-bit 1023 arrives as
                // 65535.
                output.layout.bits = info.bits_per_sample > 8 ? 16 : 8;
                bitmap = AllocateFor(output.layout, int(transposed ? info.ysize : info.xsize),
                                     int(transposed ? info.xsize : info.ysize));
                if (!bitmap) return Fail("Not enough memory for the JPEG XL picture");
                output.bitmap = bitmap.get();
                // Channel count and sample type must match the layout RowOut passes on: grey with
                // alpha is 2 channels, colour with alpha 4. Native byte order is what SampleLayout
                // asks for in 16-bit words.
                format = {uint32_t(output.layout.Channels()),
                          output.layout.Deep() ? JXL_TYPE_UINT16 : JXL_TYPE_UINT8,
                          JXL_NATIVE_ENDIAN, 0};
                break;
            }
            case JXL_DEC_COLOR_ENCODING:
                // Kept until the frame is complete, then attached to the bitmap.
                profile = DataProfile(decoder.get());
                break;
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
                // The decoder keeps the address of `output`, so it has to be the object that lives
                // through the loop. A request before the header has made a bitmap is refused.
                if (!bitmap || JxlDecoderSetImageOutCallback(decoder.get(), &format, RowOut,
                                                             &output) != JXL_DEC_SUCCESS) {
                    return Fail("JPEG XL pixels could not be taken");
                }
                break;
            case JXL_DEC_FULL_IMAGE:
                // The first frame is the picture; an animation's others are left.
                if (!bitmap) return Fail("JPEG XL frame without a header");
                AttachProfile(bitmap.get(), profile);
                // Ownership passes to the caller; on the failing paths the unique_ptr unloads the
                // bitmap instead.
                return bitmap.release();
            case JXL_DEC_NEED_MORE_INPUT:
                return Fail("JPEG XL file cut short");
            // The decoder reached its end before reporting a full frame, since a full frame would
            // have returned above.
            case JXL_DEC_SUCCESS:
                return Fail("JPEG XL file without a picture");
            default:
                return Fail("JPEG XL data corrupt");
        }
    }
}

// Page, flags and data are not used. Memory exhaustion while reading or decoding ends as a null
// result.
FIBITMAP* DLL_CALLCONV Load(FreeImageIO* io, fi_handle handle, int, int, void*) {
    try {
        return Decode(ReadWholeFile(io, handle));
    } catch (const std::bad_alloc&) {
        return Fail("Not enough memory for the JPEG XL picture");
    }
}

void DLL_CALLCONV Init(Plugin* plugin, int format) {
    jxlFormat = format;
    plugin->load_proc = Load;
}

}  // namespace

// FreeImage calls Init during this registration, which sets jxlFormat and Load.
void RegisterJxl() {
    FreeImage_RegisterLocalPlugin(Init, "JXL", "JPEG XL", "jxl", nullptr);
}

}  // namespace kv::converter::plugins
