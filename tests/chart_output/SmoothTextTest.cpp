// Texts of the cairo canvas shaped once and kept for the next drawings: a kept shape serves only
// the font and the matrix it was made for, and a text drawn from it lands exactly where cairo's
// own text drawing puts it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chart/output/cairo/CairoCanvas.h"
#include "chart/output/cairo/CairoTextCache.h"

namespace kv::chart::test {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;
const Rect kArea{1, 1, kWidth - 1, kHeight - 1};
const char kText[] = "F\xE9vrier 2024 jqy";  // as the component gets it: Windows-1252

FontDescription Font(const char* face, int height, int weight, int italic, int escapement) {
    FontDescription font;
    font.SetFace(face);
    font.height = height;
    font.weight = weight;
    font.italic = static_cast<std::uint8_t>(italic);
    font.escapement = escapement;
    return font;
}

TEST(SmoothText, KeptShapesServeOnlyTheirFontAndMatrix) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    const FontDescription fonts[] = {Font("Arial", -12, 400, 0, 0), Font("Arial", -24, 700, 0, 0),
                                     Font("Times New Roman", 20, 400, 1, 0)};
    CairoTextCache kept;
    // Twice round: the second time every text comes from what the first kept.
    for (int round = 0; round < 2; ++round) {
        for (double scale : {1.0, 2.0}) {
            for (const FontDescription& font : fonts) {
                SCOPED_TRACE(std::string(font.faceName) + " " + std::to_string(font.height) +
                             " scale " + std::to_string(scale));
                cairo_save(cr);
                cairo_scale(cr, scale, scale);
                Size fromKept, fresh;
                {
                    CairoCanvas canvas(cr, kArea, SurfaceKind::Control, &kept);
                    canvas.SetFont(font);
                    fromKept = canvas.TextExtent(kText);
                }
                {
                    CairoCanvas canvas(cr, kArea, SurfaceKind::Control);
                    canvas.SetFont(font);
                    fresh = canvas.TextExtent(kText);
                }
                cairo_restore(cr);
                EXPECT_EQ(fromKept.cx, fresh.cx);
                EXPECT_EQ(fromKept.cy, fresh.cy);
                EXPECT_GT(fresh.cx, 0);
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// The texts of one drawing, in every alignment and three directions, on an opaque cell.
void DrawTexts(cairo_surface_t* target) {
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    {
        CairoCanvas canvas(cr, kArea, SurfaceKind::Control);
        int row = 0;
        for (int escapement : {0, 450, 900}) {
            canvas.SetFont(Font("Arial", -13, 400, 0, escapement));
            for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right}) {
                for (VAlign v : {VAlign::Top, VAlign::Baseline, VAlign::Bottom}) {
                    canvas.SetTextAlign(h, v);
                    canvas.SetTransparentText(row % 2 == 0);
                    const Point at{40 + 17 * (row % 9), 30 + 43 * (row / 9)};
                    canvas.DrawTextAt(at, kText, kArea);
                    ++row;
                }
            }
        }
    }
    cairo_destroy(cr);
}

std::vector<unsigned char> Pixels(cairo_surface_t* image) {
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    return std::vector<unsigned char>(
        data, data + cairo_image_surface_get_stride(image) * cairo_image_surface_get_height(image));
}

TEST(SmoothText, KeptGlyphsLandWhereCairosOwnTextDrawingPutsThem) {
    // Drawn on an image, the texts go out as kept glyphs; recorded, cairo draws the text itself
    // (a recording keeps the text beside its glyphs, as a PDF does).
    cairo_surface_t* direct = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    DrawTexts(direct);
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
    ASSERT_TRUE(cairo_surface_has_show_text_glyphs(recording));
    DrawTexts(recording);
    cairo_surface_t* replayed = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(replayed);
    cairo_set_source_surface(cr, recording, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);

    const std::vector<unsigned char> a = Pixels(direct), b = Pixels(replayed);
    std::size_t differing = 0, inked = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        if (std::memcmp(&a[i], &b[i], 3) != 0) ++differing;
        if (a[i] < 128) ++inked;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(inked, 2000u) << "the texts are drawn";
    cairo_surface_destroy(replayed);
    cairo_surface_destroy(recording);
    cairo_surface_destroy(direct);
}

}  // namespace
}  // namespace kv::chart::test
