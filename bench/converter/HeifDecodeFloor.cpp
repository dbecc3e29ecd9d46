// The decode floor of heic.sh: libheif decoding the primary picture of each file named on the
// command line to 8-bit RGB, as pixoran asks for it, and writing nothing.
#include <libheif/heif.h>

#include <cstdio>

int main(int argc, char** argv) {
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        heif_context* context = heif_context_alloc();
        heif_image_handle* handle = nullptr;
        heif_image* image = nullptr;
        if (heif_context_read_from_file(context, argv[i], nullptr).code != heif_error_Ok ||
            heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok ||
            heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                              nullptr)
                    .code != heif_error_Ok) {
            std::fprintf(stderr, "%s: not decoded\n", argv[i]);
            ++failed;
        }
        heif_image_release(image);
        heif_image_handle_release(handle);
        heif_context_free(context);
    }
    return failed == 0 ? 0 : 1;
}
