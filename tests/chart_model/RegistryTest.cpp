/*
 * Tests the chart registry and the objects charts carry: lookup by name, replacement, destruction
 * and type change, then numbered fonts, font styles and menu trees. The registry tests work on a
 * fresh ChartModule from the fixture, with no host involved. Changing a type yields a different
 * Chart object under the same name, so those tests read the result only through the pointer
 * returned. The font and menu tests check that copies stay independent of the object they were
 * taken from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ModelFixture.h"
#include "chart/model/Font.h"

namespace kv::chart::test {
namespace {

using Registry = ModelTest;

// FindChart capitalises the caller's buffer in place, which is why the names here are writable
// arrays and not literals. The buffer is changed even when nothing is found, as the accented name
// shows.
TEST_F(Registry, FindCapitalisesTheCallersTextAndMatchesAnyCase) {
    Make("Sales", kTypeColumn);
    char name[] = "sAlEs";
    Chart* found = FindChart(module, name);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(name, "SALES");
    EXPECT_EQ(found->name, "SALES");
    char accented[] = "caf\xe9";  // only a to z change
    EXPECT_EQ(FindChart(module, accented), nullptr);
    EXPECT_STREQ(accented, "CAF\xe9");
    char prefix[] = "SALE";
    EXPECT_EQ(FindChart(module, prefix), nullptr);
}

// Names are stored capitalised, so "b" meets the existing "B" and replaces it. The new chart
// starts empty: the 5.0 is gone, whereas ChangeType below carries data over.
TEST_F(Registry, CreatingAnExistingNameReplacesItAtTheEnd) {
    Make("A", kTypeColumn);
    Make("B", kTypeColumn).AppendValue(1, 5.0);
    Chart& again = Make("b", kTypePie);
    ASSERT_EQ(module.charts.Count(), 2);
    EXPECT_EQ(module.charts.Element(2)->get(), &again);
    EXPECT_EQ(again.data.SeriesCount(), 0);
    EXPECT_EQ(again.Type(), kTypePie);
    EXPECT_EQ(again.name, "B");
}

TEST_F(Registry, DestroyRemovesOnlyThatChart) {
    Make("ONE", kTypeColumn);
    Chart& two = Make("TWO", kTypeColumn);
    DestroyChart(module, two);
    EXPECT_EQ(module.charts.Count(), 1);
    EXPECT_EQ(FindChartByName(module, "two"), nullptr);
    EXPECT_NE(FindChartByName(module, "one"), nullptr);
}

TEST_F(Registry, VeryLongNamesAreCopied) {
    std::string name(70000, 'n');
    Chart& chart = Make(name.c_str(), kTypeColumn);
    EXPECT_EQ(chart.name.size(), kMaxTextLength);
}

// Sets something of each kind on a column chart, then checks it on the pie chart that takes its
// place. The module still holds one chart, and the name now leads to the new object, so references
// to the old one must not be used after ChangeType.
TEST_F(Registry, ChangeTypeCarriesEverythingOver) {
    Chart& old = Make("C", kTypeColumn);
    old.SetValue(1, 3, 4.0);  // series 1: 0 0 4
    old.AppendValue(2, 9.0);  // series 2: 9
    old.SetSeriesLabel(2, "deux");
    old.SetSeriesColor(1, Rgb(9, 9, 9));
    old.SetCategoryLabel(2, "fevrier");
    old.SetLabelFlag(0, 1);
    old.SetTitleColor(Rgb(1, 1, 1));
    old.SetTitle("titre");
    old.SetVerticalGrid(1);
    old.SetYGraduation(2.5);
    old.SetPointSize(7);
    old.frenchMenu.SetItemText(kMenuPie, "Camembert");
    old.menuEnabled = 0;
    old.SetTitleFont(CreateFontFromStyle(20, kStyleBold, "Courier New"));

    Chart* made = ChangeType(module, old, kTypePie);
    ASSERT_NE(made, nullptr);
    Chart& pie = *made;
    EXPECT_EQ(pie.Type(), kTypePie);
    EXPECT_EQ(module.charts.Count(), 1);
    EXPECT_EQ(FindChartByName(module, "C"), &pie);
    EXPECT_EQ(pie.data.SeriesCount(), 2);
    // Series 2 held only the 9; the type change pads it to the three categories, giving 9 0 0.
    EXPECT_EQ(pie.data.ValueCount(2), 3);  // filled to categoryCount
    EXPECT_EQ(pie.GetValue(2, 1), 9.0);
    EXPECT_EQ(pie.GetValue(1, 3), 4.0);
    EXPECT_STREQ(pie.SeriesLabel(2), "deux");
    EXPECT_EQ(pie.SeriesColor(1), Rgb(9, 9, 9));
    EXPECT_EQ(pie.SeriesColor(3), DefaultSeriesColor(3));
    EXPECT_STREQ(pie.CategoryLabel(2), "fevrier");
    EXPECT_EQ(pie.showValue, 1);
    EXPECT_EQ(pie.titleColor, Rgb(1, 1, 1));
    // Title, grid, graduation and point size are looked up in the pending settings, because no
    // Refresh has run on the new chart.
    EXPECT_STREQ(pie.pending.title.Text(), "titre");
    EXPECT_EQ(pie.pending.verticalGrid, 1);
    EXPECT_EQ(pie.pending.yGraduation, 2.5);
    EXPECT_EQ(pie.pending.pointSize, 7);
    EXPECT_EQ(pie.menuEnabled, 0);
    EXPECT_STREQ(pie.frenchMenu.Submenu(1)->Text(1), "Camembert");
    EXPECT_EQ(pie.frenchMenu.Submenu(4)->State(2), 1);  // vertical grid checked
    EXPECT_EQ(pie.englishMenu.Count(), 7);
    EXPECT_EQ(pie.titleFont.weight, 700);
    // The font was asked for with height -20, a character height in Windows terms. A positive
    // height is a cell height, so only the sign is checked, not a number that depends on the
    // installed font.
    EXPECT_GT(pie.titleFont.height, 0);  // the realised cell height
    EXPECT_EQ(pie.settingsChanged, 1);
}

TEST_F(Registry, ChangeTypeKeepsPullOutsAndTheStartAngle) {
    Chart& pie = Make("P", kTypePie);
    pie.AppendValue(1, 1.0);
    pie.AppendValue(1, 2.0);
    pie.SetPullOut(2, 30);
    pie.SetStartAngle(3);
    pie.Refresh();
    Chart* pie3d = ChangeType(module, pie, kTypePie3D);
    ASSERT_NE(pie3d, nullptr);
    EXPECT_EQ(pie3d->GetStartAngle(), 2);  // 3 degrees do not survive the round trip
    // The pull-out is read after a Refresh of the new chart, while the start angle above can be
    // read straight away.
    pie3d->Refresh();
    EXPECT_EQ(pie3d->GetPullOut(2), 30);
}

TEST(FontRegistry, RedefinitionReplacesAndChartsKeepTheirCopy) {
    FontRegistry fonts;
    ASSERT_TRUE(fonts.DefineFont(1, CreateFontFromStyle(12, 0, "Arial"), Rgb(255, 0, 0)));
    ASSERT_TRUE(fonts.DefineFont(2, CreateFontFromStyle(10, 0, "Arial"), 0));
    // Takes a copy by value before number 1 is redefined; the copy must keep height -12 while the
    // registry answers -30.
    FontDescription given = fonts.FindFont(1)->font;
    ASSERT_TRUE(fonts.DefineFont(1, CreateFontFromStyle(30, kStyleItalic, "Times"), 0));
    EXPECT_EQ(fonts.Count(), 2);
    // Redefining a number moves it to the end: the order 1, 2 becomes 2, 1.
    EXPECT_EQ(fonts.Entry(2)->number, 1);
    EXPECT_EQ(fonts.FindFont(1)->font.height, -30);
    EXPECT_EQ(fonts.FindFont(1)->color, 0u);
    EXPECT_EQ(given.height, -12);
    fonts.ReleaseFont(2);
    EXPECT_EQ(fonts.FindFont(2), nullptr);
    // Releasing a number that was never defined changes nothing, so one font remains.
    fonts.ReleaseFont(99);
    EXPECT_EQ(fonts.Count(), 1);
}

TEST(Fonts, StyleBits) {
    struct Case {
        std::int32_t style;
        std::int32_t weight;
        int italic, underline, strikeOut;
    };
    // Bits add up: 30 is 2 + 12 + 16, so underline, bold, italic and strike-out are all on. Bits 1
    // and 32 have no effect, and -1, with every bit set, gives the same result as 30.
    const Case cases[] = {{0, 0, 0, 0, 0},    {1, 0, 0, 0, 0},  {2, 0, 0, 1, 0},
                          {12, 700, 1, 0, 0}, {16, 0, 0, 0, 1}, {30, 700, 1, 1, 1},
                          {-1, 700, 1, 1, 1}, {32, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        FontDescription font = CreateFontFromStyle(12, c.style, "Arial");
        EXPECT_EQ(font.height, -12) << c.style;
        EXPECT_EQ(font.weight, c.weight) << c.style;
        EXPECT_EQ(font.italic, c.italic) << c.style;
        EXPECT_EQ(font.underline, c.underline) << c.style;
        EXPECT_EQ(font.strikeOut, c.strikeOut) << c.style;
    }
    // The height is stored negated, and the negative of INT32_MIN does not fit in 32 bits, so it
    // is held at INT32_MAX.
    EXPECT_EQ(CreateFontFromStyle(INT32_MIN, 0, "x").height, INT32_MAX);
    std::string longFace(200, 'f');
    // A Windows face name has room for 32 characters including the closing zero, so 31 remain.
    EXPECT_EQ(std::strlen(CreateFontFromStyle(12, 0, longFace.c_str()).faceName), 31u);
}

// Item 1010 sits in the submenu, yet setting its text or state through the top node reaches it;
// the unknown number 999 is ignored. Changing the original after CopyFrom must leave "Tarte" in
// the copy, which shows that submenus are copied and not shared. Position 3, past the end, answers
// 0 and an empty text.
TEST(MenuNodes, TextsStatesAndDeepCopies) {
    MenuNode top;
    auto sub = std::make_unique<MenuNode>();
    sub->AddItem(1010, "&Pie", nullptr, 0);
    top.AddItem(10, "&Type", std::move(sub), 0);
    top.AddItem(0, "", nullptr, 0);
    top.SetItemText(1010, "Tarte");
    top.SetItemState(1010, 1);
    top.SetItemText(999, "none");
    MenuNode copy;
    copy.CopyFrom(top);
    top.SetItemText(1010, "changed");
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_STREQ(copy.Submenu(1)->Text(1), "Tarte");
    EXPECT_EQ(copy.Submenu(1)->State(1), 1);
    EXPECT_EQ(copy.Submenu(2), nullptr);
    EXPECT_EQ(copy.Id(3), 0);
    EXPECT_STREQ(copy.Text(3), "");
}

}  // namespace
}  // namespace kv::chart::test
