/*
 * Checks text measuring and placing against a RecordingCanvas, which keeps each drawing call as a
 * CanvasOp instead of leaving only pixels to inspect. The first test fixes the measured size of a
 * text with its margins. The second relies on that size to predict the anchor point, alignment,
 * clip rectangle and font of the text drawn for each placement code, level and rotated.
 */
#include <gtest/gtest.h>

#include "chart/render/RecordingCanvas.h"
#include "chart/render/Text.h"

namespace kv::chart {
namespace {

// Serves both as the font set before drawing and as the value compared with the canvas's font
// afterwards.
FontDescription Arial14() {
    FontDescription f;
    f.height = 14;
    f.SetFace("Arial");
    return f;
}

TEST(MeasureText, AddsTwoUnitsEachWay) {
    RecordingCanvas canvas(Rect{0, 0, 640, 480});
    canvas.SetFont(Arial14());
    EXPECT_EQ(MeasureText(canvas, "abcd", 1.0), (Size{30, 16}));
    EXPECT_EQ(MeasureText(canvas, "", 1.0), (Size{2, 16}));  // an empty text is a line high
    // The scale widens only the margins: 28 + 5 by 14 + 5, where 2 x 2.6 = 5.2 gives 5 whole
    // units.
    EXPECT_EQ(MeasureText(canvas, "abcd", 2.6), (Size{33, 19}));
}

TEST(DrawTextInBox, NineAnchorsHorizontalAndRotated) {
    // "abcd" in a 14-unit font measures 30 x 16 with its margins.
    const Rect box{100, 100, 300, 200};
    struct Case {
        int code;
        bool rotated;
        Point at;
        HAlign h;
        VAlign v;
    };
    // The code's remainder by 3 picks centre, left or right, and its quotient picks middle, top or
    // bottom. Level text in the middle starts at 150 - 16/2 = 142. Rotated text is 16 wide, so it
    // starts at 200 - 8 = 192 or 300 - 16 = 284, and HAlign then runs up the box; rotated codes 1
    // and 2 sit on the box edge itself, without the margin of 1.
    const Case cases[] = {
        {0, false, {200, 142}, HAlign::Center, VAlign::Top},
        {1, false, {101, 142}, HAlign::Left, VAlign::Top},
        {2, false, {299, 142}, HAlign::Right, VAlign::Top},
        {3, false, {200, 101}, HAlign::Center, VAlign::Top},
        {4, false, {101, 101}, HAlign::Left, VAlign::Top},
        {5, false, {299, 101}, HAlign::Right, VAlign::Top},
        {6, false, {200, 199}, HAlign::Center, VAlign::Bottom},
        {7, false, {101, 199}, HAlign::Left, VAlign::Bottom},
        {8, false, {299, 199}, HAlign::Right, VAlign::Bottom},
        {0, true, {192, 150}, HAlign::Center, VAlign::Top},
        {1, true, {100, 150}, HAlign::Center, VAlign::Top},
        {2, true, {300, 150}, HAlign::Center, VAlign::Bottom},
        {3, true, {192, 101}, HAlign::Right, VAlign::Top},
        {4, true, {101, 101}, HAlign::Right, VAlign::Top},
        {5, true, {284, 101}, HAlign::Right, VAlign::Top},
        {6, true, {192, 199}, HAlign::Left, VAlign::Top},
        {7, true, {101, 199}, HAlign::Left, VAlign::Top},
        {8, true, {284, 199}, HAlign::Left, VAlign::Top},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas(Rect{0, 0, 640, 480});
        canvas.SetFont(Arial14());
        DrawTextInBox(canvas, "abcd", box, c.code, c.rotated, 1.0);
        const auto texts = canvas.OpsOf(CanvasOp::Kind::Text);
        ASSERT_EQ(texts.size(), 1u);
        const CanvasOp& t = texts[0];
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.rotated ? " rotated" : ""));
        EXPECT_EQ(t.points[0], c.at);
        EXPECT_EQ(t.hAlign, c.h);
        EXPECT_EQ(t.vAlign, c.v);
        EXPECT_EQ(t.rect, box);  // clipped to the box
        EXPECT_EQ(t.font.escapement, c.rotated ? 900 : 0);
        if (c.rotated) {
            // The positions above still use the 16 units measured with the full height of 14.
            EXPECT_EQ(t.font.height, 12);  // character height less 2
            EXPECT_STREQ(t.font.faceName, "Arial");
        }
        EXPECT_EQ(canvas.CurrentFont(), Arial14());  // the caller's font is back
    }
}

}  // namespace
}  // namespace kv::chart
