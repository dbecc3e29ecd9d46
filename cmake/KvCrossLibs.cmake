# Windows: FreeImage and its codec libraries, libheif, libjxl, Little CMS, pixman and cairo, built by
# scripts/cross-libs.sh from Debian's source packages the first time a tree of that architecture
# is configured on this machine (and again only when a package version or the recipe changes).
# They are kept in a cache outside the build tree, one folder per architecture, so that a fresh
# clone does not build them again. Gives the targets kv_freeimage, kv_heif, kv_jxl and kv_cairo.
option(KV_CROSS_LIBS "Build FreeImage and its codecs for Windows (pixoran.exe)" ON)
if(NOT KV_CROSS_LIBS)
  return()
endif()

if(DEFINED ENV{KV_CROSS_LIBS_CACHE})
  set(cache_default $ENV{KV_CROSS_LIBS_CACHE})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(cache_default $ENV{XDG_CACHE_HOME}/kv-cross-libs)
else()
  set(cache_default $ENV{HOME}/.cache/kv-cross-libs)
endif()
set(KV_CROSS_LIBS_CACHE ${cache_default} CACHE PATH "Where the cross-built libraries are kept")
set(KV_CROSS_LIBS_DIR ${KV_CROSS_LIBS_CACHE}/${KV_MINGW_TRIPLE})
# The script's progress lines go to standard output; its one line of failure, naming the package
# and its log, goes straight to standard error, where CMake's own wrapping cannot split it.
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/cross-libs.sh ${KV_CROSS_LIBS_DIR} ${CMAKE_TOOLCHAIN_FILE}
          ${KV_MINGW_TRIPLE}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "no FreeImage for ${KV_MINGW_TRIPLE} (the cross-libs line above says why)")
endif()

set(prefix ${KV_CROSS_LIBS_DIR}/prefix)
add_library(kv_freeimage INTERFACE)
target_include_directories(kv_freeimage SYSTEM INTERFACE ${prefix}/include)
# Static FreeImage (and Little CMS): no import declarations, plain C calling convention. Ours takes its pixel
# memory from the program (cmake/cross-libs/freeimage-bitmap-memory.patch).
target_compile_definitions(kv_freeimage INTERFACE FREEIMAGE_LIB KV_FREEIMAGE_BITMAP_MEMORY)
target_link_libraries(kv_freeimage INTERFACE
  ${prefix}/lib/libFreeImage.a ${prefix}/lib/libraw.a ${prefix}/lib/libjxrglue.a
  ${prefix}/lib/libOpenEXR-3_1.a ${prefix}/lib/libIlmThread-3_1.a ${prefix}/lib/libIex-3_1.a
  ${prefix}/lib/libImath-3_1.a
  ${prefix}/lib/libwebpmux.a ${prefix}/lib/libwebpdemux.a
  ${prefix}/lib/libwebp.a ${prefix}/lib/libopenjp2.a ${prefix}/lib/libtiff.a ${prefix}/lib/libpng16.a
  ${prefix}/lib/libjpeg.a ${prefix}/lib/liblcms2.a ${CMAKE_FIND_ROOT_PATH}/lib/libz.a)
# libheif with libde265 (HEVC) and dav1d (AV1) linked in, for pixoran's HEIF/HEIC and AVIF decoder.
add_library(kv_heif INTERFACE)
target_include_directories(kv_heif SYSTEM INTERFACE ${prefix}/include)
target_link_libraries(kv_heif INTERFACE
  ${prefix}/lib/libheif.a ${prefix}/lib/libde265.a ${prefix}/lib/libdav1d.a)
# libjxl's decoder with Highway and Brotli, for pixoran's JPEG XL decoder; static, so its
# functions are declared without import.
add_library(kv_jxl INTERFACE)
target_include_directories(kv_jxl SYSTEM INTERFACE ${prefix}/include)
target_compile_definitions(kv_jxl INTERFACE JXL_STATIC_DEFINE)
target_link_libraries(kv_jxl INTERFACE
  ${prefix}/lib/libjxl_dec.a ${prefix}/lib/libhwy.a ${prefix}/lib/libbrotlidec-static.a
  ${prefix}/lib/libbrotlicommon-static.a ${prefix}/lib/liblcms2.a)
# cairo and pixman for the chart's smooth drawing and its PNG, SVG and PDF files. Its Win32
# surface blends through msimg32, a system DLL like gdi32; cairo builds itself with
# _FORTIFY_SOURCE, whose checks mingw-w64 keeps in libssp (linked statically, like the runtime).
add_library(kv_cairo INTERFACE)
target_include_directories(kv_cairo SYSTEM INTERFACE ${prefix}/include/cairo)
target_compile_definitions(kv_cairo INTERFACE CAIRO_WIN32_STATIC_BUILD)
target_link_libraries(kv_cairo INTERFACE
  ${prefix}/lib/libcairo.a ${prefix}/lib/libpixman-1.a ${prefix}/lib/libpng16.a
  ${CMAKE_FIND_ROOT_PATH}/lib/libz.a ssp msimg32 gdi32 user32)
set(KV_CROSS_LICENCES_DIR ${prefix}/licences CACHE INTERNAL "Licence texts of the cross-built libraries")
