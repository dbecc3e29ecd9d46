# Sourced by scripts/cross-libs.sh after the libraries every other one links (JPEG, PNG, TIFF):
# the image library's codecs, the image library, and the decoders of pixoran's own plug-ins
# (HEIF/HEIC and AVIF, JPEG XL). Each package's stamp holds its own recipe files, not this list.
# shellcheck shell=bash
package libwebp/bookworm build_libwebp "" "$recipes/libwebp/build.sh"
package openjpeg2/bookworm build_openjpeg2 "" "$recipes/openjpeg2/build.sh"
package jxrlib/bookworm build_jxrlib "" "$recipes/jxrlib/build.sh $recipes/jxrlib/CMakeLists.txt"
package libraw/bookworm build_libraw "" "$recipes/libraw/build.sh $recipes/libraw/CMakeLists.txt"
package imath/bookworm build_imath "" "$recipes/imath/build.sh"
package openexr/bookworm build_openexr "imath" "$recipes/openexr/build.sh"
package freeimage build_freeimage "libjpeg-turbo libpng1.6 tiff libwebp openjpeg2 jxrlib libraw imath openexr" \
  "$freeimage_patches $recipes/freeimage/build.sh $recipes/freeimage/CMakeLists.txt"
package libde265/bookworm build_libde265 "" "$recipes/libde265/build.sh"
package dav1d/bookworm build_dav1d "" "$recipes/dav1d/build.sh"
package libheif/bookworm build_libheif "libde265 dav1d" "$recipes/libheif/build.sh"
# libjxl links Little CMS, which the main script builds after this list: the same line here builds
# it first (the main script's own line then finds it current).
package lcms2 build_lcms2 "" "$recipes/lcms2/CMakeLists.txt"
package highway/bookworm keep_source "" "$recipes/jpeg-xl/build.sh"
package brotli/bookworm keep_source "" "$recipes/jpeg-xl/build.sh"
package jpeg-xl/bookworm build_jpeg_xl "highway brotli lcms2" "$recipes/jpeg-xl/build.sh"
