// What the commands do to the chart objects, seen from inside (native build: the component's
// objects live in this process).
#include <gtest/gtest.h>

#include "ChartHost.h"
#include "chart/model/Registry.h"

namespace kv::chart::test {
namespace {

using A = Arg;

// Each test starts with its own host and one column chart. Commands go in through the host, and
// the effect is read from the object that Get finds.
class CommandState : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Ready());
        ASSERT_EQ(host.Call("GRAPH_bGrCree", 0, {A::T("Chart"), A::I(type)}).value, 1);
    }
    // The chart is created as "Chart", addressed as "chart" and looked up here as "CHART", so
    // names match whatever their case. Call this again after a type change: the registry then
    // holds another object, and an older reference must not be used.
    Chart& Get() { return *FindChartByName(*static_cast<ChartModule*>(host.Module()), "CHART"); }
    CallResult Run(const std::string& name, std::int16_t syntax, std::vector<Arg> args) {
        return host.Call(name, syntax, std::move(args));
    }
    ChartHost host;
    int type = kTypeColumn;
};

// Syntax 0 takes a position, 1 a text and 2 both.
TEST_F(CommandState, TitleSyntaxes) {
    Run("GRAPH_bGrTitre", 0, {A::T("chart"), A::I(2)});
    EXPECT_EQ(Get().pending.titlePosition, 2);
    Run("GRAPH_bGrTitre", 1, {A::T("chart"), A::T("Ventes")});
    EXPECT_EQ(Get().pending.titlePosition, 1);
    // The position ends as 2 although a non-empty text sets it to 1, so the command has to store
    // the text before the position.
    Run("GRAPH_bGrTitre", 2, {A::T("chart"), A::T("Ventes"), A::I(2)});
    EXPECT_EQ(Get().pending.titlePosition, 2);
    EXPECT_EQ(Run("GRAPH_bGrTitre", 0, {A::T("chart"), A::I(3)}).number, 3);
    // The refused position 3 leaves the earlier position and title in place.
    EXPECT_EQ(Get().pending.titlePosition, 2);
    EXPECT_STREQ(Get().pending.title.Text(), "Ventes");
}

// The last argument picks the axis: for titles, 1 is X and 0 is Y. Graduation without that
// argument goes to X, and its sign is dropped on both axes. Point size 0 is raised to 1 on a
// column chart too, so the scatter setting does not depend on the type.
TEST_F(CommandState, AxisChoicesAndClamps) {
    Run("GRAPH_bGrQuadrillage", 0, {A::T("chart"), A::I(1), A::I(1)});
    Run("GRAPH_bGrTitreAxe", 0, {A::T("chart"), A::T("X"), A::I(1)});
    Run("GRAPH_bGrTitreAxe", 0, {A::T("chart"), A::T("Y"), A::I(0)});
    Run("GRAPH_bGrGraduation", 0, {A::T("chart"), A::R(-5)});
    Run("GRAPH_bGrGraduation", 1, {A::T("chart"), A::R(-3), A::I(0)});
    Run("GRAPH_bGrNuageTaillePoint", 0, {A::T("chart"), A::I(0)});
    Run("GRAPH_bGrEspacement", 0, {A::T("chart"), A::I(0x10005)});  // low 16 bits
    Run("GRAPH_bGrFenTaille", 0, {A::T("chart"), A::I(1), A::I(2), A::I(3), A::I(4)});
    Chart& c = Get();
    EXPECT_EQ(c.pending.horizontalGrid, 1);
    EXPECT_EQ(c.pending.verticalGrid, 0);
    EXPECT_EQ(c.englishMenu.Submenu(4)->State(1), 1);
    EXPECT_EQ(c.current.horizontalGrid, 0);  // shown only after grDraw
    EXPECT_STREQ(c.pending.xAxisTitle.Text(), "X");
    EXPECT_STREQ(c.pending.yAxisTitle.Text(), "Y");
    EXPECT_EQ(c.pending.xGraduation, 5.0);
    EXPECT_EQ(c.pending.yGraduation, 3.0);
    EXPECT_EQ(c.pending.pointSize, 1);
    EXPECT_EQ(c.pending.columnSpacing, 5);
    EXPECT_EQ(c.pending.windowRect, (Rect{1, 2, 3, 4}));
}

// Syntax 1 sets the X range and accepts 10 and 2 although the first is larger. Syntax 2 with mode
// 0 sets the Y range and refuses the same pair with message 29, storing nothing.
TEST_F(CommandState, OriginModes) {
    Run("_GRAPH_bGrOrigine@4", 1, {A::T("chart"), A::R(10), A::R(2)});
    EXPECT_EQ(Get().pending.xMaxSet, 1);
    EXPECT_EQ(Get().pending.xMin, 10.0);
    EXPECT_EQ(Run("_GRAPH_bGrOrigine@4", 2, {A::T("chart"), A::R(10), A::R(2), A::I(0)}).number,
              29);
    EXPECT_EQ(Get().pending.yRangeSet, 0);
    Run("_GRAPH_bGrOrigine@4", 2, {A::T("chart"), A::R(-1), A::R(4), A::I(0)});
    EXPECT_EQ(Get().pending.yMax, 4.0);
}

// The handles are arbitrary numbers, which works because nothing is drawn: they are just stored in
// pending. The second destination replaces the first.
TEST_F(CommandState, DestinationsGoToPending) {
    Run("GRAPH_bGrDestinationChamp", 0, {A::T("chart"), A::Ctl(0x1234, 0x5678)});
    EXPECT_EQ(Get().pending.targetKind, kTargetControl);
    EXPECT_EQ(Get().pending.target, 0x1234u);
    EXPECT_EQ(Get().pending.targetControl, 0x5678u);
    Run("GRAPH_bGrDestinationFenetre", 0, {A::T("chart"), A::Wnd(0x42), A::T("Titre")});
    EXPECT_EQ(Get().pending.targetKind, kTargetWindow);
    EXPECT_EQ(Get().pending.target, 0x42u);
    EXPECT_STREQ(Get().pending.targetName.Text(), "Titre");
    EXPECT_EQ(Get().settingsChanged, 1);
}

// Values, labels and colours are filled for four series first, so that each of the three counts
// has something to lose. Syntax 0 deletes all series but must leave the category labels.
TEST_F(CommandState, DeleteAllSeriesKeepsCategoryLabels) {
    for (int s = 1; s <= 4; ++s) {
        Run("GRAPH_bGrAjouteDonnee", 0, {A::T("chart"), A::I(s), A::R(s)});
        Run("GRAPH_bGrEtiquetteSerie", 0, {A::T("chart"), A::I(s), A::T("S")});
        Run("GRAPH_bGrCouleurSerie", 0, {A::T("chart"), A::I(s), A::I(s)});
    }
    Run("GRAPH_bGrEtiquetteCategorie", 0, {A::T("chart"), A::I(1), A::T("Jan")});
    ASSERT_EQ(Run("GRAPH_bGrSupprimeSerie", 0, {A::T("chart")}).value, 1);
    EXPECT_EQ(Get().data.SeriesCount(), 0);
    EXPECT_EQ(Get().data.SeriesLabelCount(), 0);
    EXPECT_EQ(Get().data.SeriesColorCount(), 0);
    EXPECT_STREQ(Get().data.CategoryLabel(1), "Jan");
}

// The pairs are split over two store series even though this chart is a column chart: XY series 2
// puts 5 in store series 3 and 6 in store series 4.
TEST_F(CommandState, ScatterPairsStoreTheSecondValueEvenWhenTheFirstIsRefused) {
    Run("GRAPH_bGrAjouteDonnee", 0, {A::T("chart"), A::I(1), A::R(1)});
    Run("GRAPH_bGrNuageAjouteDonneeXY", 0, {A::T("chart"), A::I(2), A::R(5), A::R(6)});
    EXPECT_EQ(Get().GetValue(3, 1), 5.0);
    EXPECT_EQ(Get().GetValue(4, 1), 6.0);
    // Placing at position 3 of XY series 1 extends store series 1, which held one value, to three.
    // The Y value 8 goes to the same position in store series 2.
    Run("GRAPH_bGrNuageAjouteDonneeXY", 1, {A::T("chart"), A::I(1), A::I(3), A::R(7), A::R(8)});
    EXPECT_EQ(Get().data.ValueCount(1), 3);
    EXPECT_EQ(Get().GetValue(2, 3), 8.0);
}

// Syntax 1 carries a colour as its last argument, syntax 0 has none. Style 12 gives both weight
// 700 and italic.
TEST_F(CommandState, FontsAndTheirColours) {
    Run("_GRAPH_bGrCreePolice@4", 1, {A::I(1), A::I(20), A::I(12), A::T("Arial"), A::I(0xFF)});
    Run("_GRAPH_bGrCreePolice@4", 0, {A::I(2), A::I(10), A::I(1), A::T("Arial")});
    Run("_GRAPH_bGrPoliceLegende@4", 0, {A::T("chart"), A::I(1)});
    EXPECT_EQ(Get().legendColor, 0xFFu);
    EXPECT_EQ(Get().legendFont.weight, 700);
    EXPECT_EQ(Get().legendFont.italic, 1);
    Run("_GRAPH_bGrPoliceLegende@4", 0, {A::T("chart"), A::I(2)});
    // A font made without a colour resets the legend to 0 rather than keeping the 0xFF of the font
    // before it.
    EXPECT_EQ(Get().legendColor, 0u);
    EXPECT_LT(Get().legendFont.weight, 700);  // the mapper's normal weight
    // Redefining number 2 leaves the chart's copy alone.
    Run("_GRAPH_bGrCreePolice@4", 0, {A::I(2), A::I(40), A::I(8), A::T("Arial")});
    EXPECT_LT(Get().legendFont.weight, 700);  // the mapper's normal weight
}

// Items are found by id at either level: 1010 is the first entry of submenu 1, while 10 is that
// submenu's own title. The new text replaces both languages, and the English menu shows it too.
TEST_F(CommandState, MenuCommands) {
    Run("GRAPH_bGrOptionMenu", 0, {A::T("chart"), A::I(1010), A::T("Tarte")});
    Run("GRAPH_bGrOptionMenu", 0, {A::T("chart"), A::I(10), A::T("Genre")});
    EXPECT_STREQ(Get().frenchMenu.Submenu(1)->Text(1), "Tarte");
    EXPECT_STREQ(Get().englishMenu.Submenu(1)->Text(1), "Tarte");
    EXPECT_STREQ(Get().englishMenu.Text(1), "Genre");
    Run("GRAPH_bGrMenu", 1, {A::T("chart"), A::I(0)});
    EXPECT_EQ(Get().menuEnabled, 0);
    // Without a value the command switches the menu back on.
    Run("GRAPH_bGrMenu", 0, {A::T("chart")});
    EXPECT_EQ(Get().menuEnabled, 1);
}

TEST_F(CommandState, MenusAreBuiltInBothLanguages) {
    Chart& c = Get();
    ASSERT_EQ(c.englishMenu.Count(), 7);
    // Ids in menu order, which is not numeric order: 60 comes before 50, and the entry with id 0
    // takes up position 5, so the last one is number 7.
    const std::uint16_t ids[] = {10, 20, 30, 40, 0, 60, 50};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(c.englishMenu.Id(i), ids[i - 1]);
    EXPECT_STREQ(c.englishMenu.Text(1), "Chart &type");
    EXPECT_STREQ(c.frenchMenu.Text(1), "&Type de graphe");
    EXPECT_STREQ(c.englishMenu.Text(3), "&Legende");
    // The escape ends at the g, which is not a hexadecimal digit. Before a letter from a to f the
    // literal would have to be split.
    EXPECT_STREQ(c.frenchMenu.Submenu(2)->Text(3), "&L\xe9gende");
    EXPECT_STREQ(c.englishMenu.Text(7), "&Print...");
    EXPECT_EQ(c.frenchMenu.Submenu(1)->Count(), 6);
    EXPECT_EQ(c.frenchMenu.Submenu(1)->Id(6), 1060);
    EXPECT_EQ(c.language, kv::Language::French);
    // The chart is created again because the language is checked on one made after SetLanguage.
    // Use Get from here on, not c, which may refer to a replaced object.
    host.SetLanguage(1);
    Run("GRAPH_bGrCree", 0, {A::T("chart"), A::I(0)});
    EXPECT_EQ(Get().language, kv::Language::English);
}

// A chart cannot change its C++ class in place, so grType puts a new object in the registry under
// the same name and carries the data over.
TEST_F(CommandState, TypeChangeKeepsTheChartInTheRegistry) {
    Run("GRAPH_bGrAjouteDonnee", 1, {A::T("chart"), A::I(1), A::I(3), A::R(2)});
    Run("GRAPH_bGrAjouteDonnee", 0, {A::T("chart"), A::I(2), A::R(4)});
    ASSERT_EQ(Run("GRAPH_bGrType", 0, {A::T("chart"), A::I(kTypeScatter)}).value, 1);
    EXPECT_NE(dynamic_cast<ScatterChart*>(&Get()), nullptr);
    // Series 2 was given one value, yet its count reads 3, the length series 1 reached through its
    // value at position 3.
    EXPECT_EQ(Get().data.ValueCount(2), 3);
    // An unknown type is accepted, answers 1 and becomes a curve.
    ASSERT_EQ(Run("GRAPH_bGrType", 0, {A::T("chart"), A::I(99)}).value, 1);
    EXPECT_EQ(Get().Type(), kTypeCurve);
}

}  // namespace
}  // namespace kv::chart::test
