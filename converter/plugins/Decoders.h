#pragma once

// The decoders of today's photo formats, added to the image library's own formats at start-up
// in this process. Each is there only where its codec library was found when building.
namespace kv::converter::plugins {

void RegisterHeif();
void RegisterJxl();

// Every decoder that this build has.
inline void RegisterDecoders() {
#ifdef KV_HAVE_LIBHEIF
    RegisterHeif();
#endif
#ifdef KV_HAVE_LIBJXL
    RegisterJxl();
#endif
}

}  // namespace kv::converter::plugins
