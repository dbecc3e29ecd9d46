// The commands as a host calls them: raw parameter blocks, results and error blocks. The same
// tests run natively against the linked component and under Wine against KV553GRF.dll.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ChartHost.h"

namespace kv::chart::test {
namespace {

using A = Arg;

// GoogleTest builds a new fixture object for each test, and with it a new ChartHost. The tests
// hold no chart object: they pass the chart's name as a text argument, so the effect of a command
// shows in its CallResult or through a later command on the same name.
class Commands : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test calls through a
    // host that is not ready.
    void SetUp() override { ASSERT_TRUE(host.Ready()); }
    CallResult Create(const std::string& name, int type = 1) {
        return host.Call("GRAPH_bGrCree", 0, {A::T(name), A::I(type)});
    }
    // The answer is read from word, the result for type 3, and not from value. For a name without
    // a chart value is still 1 and word is 0, so returning value here would make a missing chart
    // look present.
    std::int16_t Exists(const std::string& name) {
        return host.Call("_GRAPH_bGrExiste@4", 0, {A::T(name)}, 3).word;
    }
    ChartHost host;
};

// Walks the table the host receives with request 3.
TEST_F(Commands, TablesAsTheHostReadsThem) {
    _stINFO info{};
    ASSERT_EQ(host.Access().Commande(3, 0, &info), 1);
    // The 37 commands of the chart and the two appended after them (smooth drawing, save).
    ASSERT_EQ(+info.commandCount, 39);
    // The counts are fatal checks because the code below indexes the tables with fixed numbers, up
    // to command 38 and constant 15; a shorter table would be read past its end.
    ASSERT_EQ(+info.constantCount, 16);
    EXPECT_EQ(+info.messageSection, 6);
    EXPECT_STREQ(info.traceName, "C:\\TRACEGRF.TXT");
    struct Row {
        int index;
        const char* french;
        const char* english;
        std::vector<std::vector<std::uint8_t>> syntaxes;  // argument types; 0xFF marks result 3
    };
    // A literal is split after \xe9 wherever the next letter is a hex digit, because C++ takes as
    // many hex digits as follow: \xe9e would be read as the single value 0xE9E. In
    // grEtiquetteCat\xe9gorie the g ends the escape, so no split is needed.
    const Row rows[] = {
        {0,
         "grCr\xe9"
         "e",
         "grCreate",
         {{11, 12}}},
        {2, "grTitre", "grTitle", {{11, 4}, {11, 8}, {11, 8, 12}}},
        {3, "grDestinationChamp", "grDestinationControl", {{11, 15}}},
        {4, "grDestinationFen", "grDestinationWnd", {{11, 16, 11}}},
        {6,
         "grAjouteDonn\xe9"
         "e",
         "grAddData",
         {{11, 12, 13}, {11, 12, 12, 13}}},
        {9, "grEtiquetteCat\xe9gorie", "grCategoryLabel", {{11, 12, 11}}},
        {10, "grLibell\xe9", "grLabel", {{11, 12, 12}}},
        {19,
         "grNuageAjouteDonn\xe9"
         "eXY",
         "grScatterAddDataXY",
         {{11, 12, 13, 13}, {11, 12, 12, 13, 13}}},
        {20, "grSecteurAngleD\xe9part", "grPieStartAngle", {{11, 12}}},
        {28, "grImprime", "grPrint", {{11}, {11, 12, 12, 12, 12}}},
        {29,
         "grSecteurPartExcentr\xe9"
         "e",
         "grPiePullOut",
         {{11, 12, 12}}},
        {30,
         "grCr\xe9"
         "ePolice",
         "grCreateFont",
         {{12, 12, 12, 11}, {12, 12, 12, 11, 12}}},
        {34, "grPoliceEtiquette", "grLabelFont", {{11, 12}}},
        {35, "grOrigine", "grOrigin", {{11, 13}, {11, 13, 13}, {11, 13, 13, 12}}},
        {36, "grExiste", "grExist", {{11, 0xFF}}},
        {37, "grLissage", "grSmooth", {{11, 12}}},
        {38, "grEnregistre", "grSave", {{11, 11}, {11, 11, 12}}},
    };
    for (const Row& row : rows) {
        const _stCOMMAND& command = info.commands[row.index];
        SCOPED_TRACE(row.english);
        EXPECT_STREQ(command.nameFrench, row.french);
        EXPECT_STREQ(command.nameEnglish, row.english);
        EXPECT_EQ(+command.flags, 0);
        ASSERT_EQ(std::size_t{command.syntaxCount}, row.syntaxes.size());
        for (std::size_t s = 0; s < row.syntaxes.size(); ++s) {
            // Works on a copy, since the rows are const and the marker has to come off before the
            // arguments are compared. For grExist {11, 0xFF} becomes one argument of type 11 with
            // result 3; {11, 12} has no marker and keeps result 0.
            std::vector<std::uint8_t> types = row.syntaxes[s];
            std::uint8_t result = 0;
            if (!types.empty() && types.back() == 0xFF) {
                types.pop_back();
                result = 3;
            }
            const _stSYNTAX& syntax = command.syntaxes[s];
            EXPECT_EQ(+syntax.resultType, +result);
            ASSERT_EQ(std::size_t{syntax.argumentCount}, types.size());
            // Looks at all ten argument slots, not just the used ones: for {11, 12} the first two
            // must hold 11 and 12 and the other eight must be 0.
            for (std::size_t a = 0; a < 10; ++a) {
                EXPECT_EQ(+syntax.arguments[a].type, a < types.size() ? +types[a] : 0);
            }
        }
    }
    // Every function is callable: with no module object each one fails cleanly.
    for (int i = 0; i < info.commandCount; ++i) {
        _stKRPARAM param{};
        KvCommandFn function = info.commands[i].function;
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function(&param), 0) << info.commands[i].nameEnglish;
        host.Access().Commande(9, 0, &param.error);
    }
    const _stCONSTANT& last = info.constants[15];
    EXPECT_STREQ(last.nameFrench, "grHorizontal");
    EXPECT_EQ(+last.type, 3);
    EXPECT_EQ(+last.value, 1);
    EXPECT_STREQ(info.constants[12].nameEnglish, "grShowPercent");
    EXPECT_EQ(+info.constants[12].value, 1);
}

// A lookup that finds nothing is an answer, not a failure: value stays 1, word is 0 and there is
// no error block. Commands such as GRAPH_bGrDessine report message 6 instead.
TEST_F(Commands, ExistFindsNamesInAnyCase) {
    ASSERT_EQ(Create("Sales", 1).value, 1);
    CallResult yes = host.Call("_GRAPH_bGrExiste@4", 0, {A::T("sales")}, 3);
    EXPECT_EQ(yes.value, 1);
    EXPECT_EQ(yes.word, 1);
    EXPECT_EQ(yes.resultType, 3);
    EXPECT_EQ(yes.texts[0], "SALES");  // capitalised in the caller's text
    CallResult no = host.Call("_GRAPH_bGrExiste@4", 0, {A::T("other")}, 3);
    EXPECT_EQ(no.value, 1);
    EXPECT_EQ(no.word, 0);
    EXPECT_FALSE(no.errorBlock);
}

// The first call is made before any SetLanguage, so it also pins French as the language a host
// starts with. Two different commands are used, which ties the text to the missing chart and not
// to one command.
TEST_F(Commands, MissingChartGivesMessage6InEitherLanguage) {
    CallResult french = host.Call("GRAPH_bGrDessine", 0, {A::T("nothing")});
    EXPECT_EQ(french.value, 0);
    EXPECT_EQ(french.severity, 2);
    EXPECT_EQ(french.number, 6);
    EXPECT_EQ(french.errorNumber, 6);
    EXPECT_EQ(french.message,
              "Graphe non cr\xe9\xe9, utilisez GrCr\xe9"
              "e");
    host.SetLanguage(1);
    CallResult english = host.Call("GRAPH_bGrLegende", 0, {A::T("nothing"), A::I(1)});
    EXPECT_EQ(english.message, "Chart not created, use GrCreate");
}

// Five message numbers, 1, 3, 4, 7 and 29, are each provoked once in French and once in English,
// all on one chart. The missing destination has severity 1, the other four severity 2.
TEST_F(Commands, ChartMessagesInBothLanguages) {
    struct Case {
        int language;
        std::string exportName;
        std::int16_t syntax;
        std::vector<Arg> args;
        std::uint16_t severity;
        std::int32_t number;
        std::string message;
    };
    // The arguments are chosen to fail for one known reason each. C gets no destination, no font
    // 77 is created in this test, and -1 and 70,000 are numbers the chart data cannot hold. For
    // the origin, the bounds 10 and 2 are refused in syntax 2 with either last argument.
    const std::vector<Case> cases = {
        {0,
         "GRAPH_bGrDessine",
         0,
         {A::T("C")},
         1,
         1,
         "Destination non d\xe9"
         "finie "},
        {1, "GRAPH_bGrDessine", 0, {A::T("C")}, 1, 1, "No destination"},
        {0, "GRAPH_bGrLegende", 0, {A::T("C"), A::I(3)}, 2, 3, "Param\xe8tre incorrect"},
        {1, "GRAPH_bGrLegende", 0, {A::T("C"), A::I(3)}, 2, 3, "Incorrect parameter"},
        {0,
         "GRAPH_bGrAjouteDonnee",
         0,
         {A::T("C"), A::I(-1), A::R(1)},
         2,
         4,
         "D\xe9passement de capacit\xe9 des donn\xe9"
         "es du graphe"},
        {1,
         "GRAPH_bGrAjouteDonnee",
         1,
         {A::T("C"), A::I(1), A::I(70000), A::R(1)},
         2,
         4,
         "Chart data overflow"},
        {0,
         "_GRAPH_bGrPoliceTitre@4",
         0,
         {A::T("C"), A::I(77)},
         2,
         7,
         "Police non cr\xe9\xe9"
         "e , utilisez GrCr\xe9"
         "ePolice"},
        {1,
         "_GRAPH_bGrPoliceLabel@4",
         0,
         {A::T("C"), A::I(77)},
         2,
         7,
         "Font not created, use GrCreateFont"},
        {0,
         "_GRAPH_bGrOrigine@4",
         2,
         {A::T("C"), A::R(10), A::R(2), A::I(0)},
         2,
         29,
         "La borne max est sup\xe9rieure \xe0 la borne min"},
        {1,
         "_GRAPH_bGrOrigine@4",
         2,
         {A::T("C"), A::R(10), A::R(2), A::I(1)},
         2,
         29,
         "Max bound is greater than min bound"},
    };
    ASSERT_EQ(Create("C").value, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exportName + " " + std::to_string(c.language));
        host.SetLanguage(c.language);
        CallResult r = host.Call(c.exportName, c.syntax, c.args);
        EXPECT_EQ(r.value, 0);
        EXPECT_TRUE(r.errorBlock);
        EXPECT_EQ(r.severity, c.severity);
        EXPECT_EQ(r.number, c.number);
        EXPECT_EQ(r.message, c.message);
        // The pending code was consumed: the next command on the chart succeeds.
        EXPECT_EQ(host.Call("GRAPH_bGrLegende", 0, {A::T("C"), A::I(0)}).value, 1);
    }
}

TEST_F(Commands, ATableTooLargeIsChartDataOverflowInEitherLanguage) {
    // Issue 36: one value at series 65,520 and category 65,520, and its scatter form.
    ASSERT_EQ(Create("T").value, 1);
    const std::string french =
        "D\xe9passement de capacit\xe9 des donn\xe9"
        "es du graphe";
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        host.SetLanguage(language);
        // The refusal depends on both numbers together. 65,520 series by 65,520 categories would
        // be 4,292,870,400 cells, while the same series with category 1 is accepted at the end, so
        // a limit on each number alone would not be enough.
        CallResult r = host.Call("GRAPH_bGrAjouteDonnee", 1,
                                 {A::T("T"), A::I(65520), A::I(65520), A::R(7.25)});
        EXPECT_EQ(r.value, 0);
        EXPECT_TRUE(r.errorBlock);
        EXPECT_EQ(r.number, 4);
        EXPECT_EQ(r.message, language == 1 ? "Chart data overflow" : french);
        r = host.Call("GRAPH_bGrNuageAjouteDonneeXY", 1,
                      {A::T("T"), A::I(32760), A::I(65520), A::R(1), A::R(2)});
        EXPECT_EQ(r.number, 4);
        EXPECT_EQ(r.message, language == 1 ? "Chart data overflow" : french);
    }
    // What fits is taken.
    EXPECT_EQ(
        host.Call("GRAPH_bGrAjouteDonnee", 1, {A::T("T"), A::I(65520), A::I(1), A::R(7.25)}).value,
        1);
}

// Pins the order in which commands check their input, since that order decides which error a host
// sees. GRAPH_bGrLegende looks at the syntax first: syntax -1 on a missing chart gives no error
// block. GRAPH_bGrTitre looks up the chart first: syntax 3 gives 6 on a missing chart and no error
// block on C. GRAPH_bGrEtiquetteCategorie checks the category before the lookup: on a missing
// chart category 0 gives 3 and category 1 gives 6.
TEST_F(Commands, RefusalsBeforeAndAfterTheLookup) {
    ASSERT_EQ(Create("C").value, 1);
    struct Case {
        std::string exportName;
        std::int16_t syntax;
        std::vector<Arg> args;
        std::int32_t number;  // 0: no error block
    };
    const std::vector<Case> cases = {
        // Unknown syntax numbers: 0 and no error block, with or without a chart.
        {"GRAPH_bGrLegende", 1, {A::T("C"), A::I(1)}, 0},
        {"GRAPH_bGrLegende", -1, {A::T("missing"), A::I(1)}, 0},
        {"GRAPH_bGrTitre", 3, {A::T("C"), A::I(1)}, 0},
        {"GRAPH_bGrCree", 1, {A::T("D"), A::I(1)}, 0},
        {"_GRAPH_bGrCreePolice@4", 2, {A::I(1), A::I(1), A::I(1), A::T("Arial")}, 0},
        {"_GRAPH_bGrExiste@4", 1, {A::T("C")}, 0},
        // Late check: a missing chart is reported before the syntax is looked at.
        {"GRAPH_bGrTitre", 3, {A::T("missing"), A::I(1)}, 6},
        {"GRAPH_bGrMenu", 7, {A::T("missing")}, 6},
        // Series 0 is refused with message 3 after the lookup, before the syntax check.
        {"GRAPH_bGrAjouteDonnee", 0, {A::T("C"), A::I(0), A::R(1)}, 3},
        {"GRAPH_bGrAjouteDonnee", 5, {A::T("C"), A::I(0), A::R(1)}, 3},
        {"GRAPH_bGrAjouteDonnee", 0, {A::T("missing"), A::I(0), A::R(1)}, 6},
        {"GRAPH_bGrNuageAjouteDonneeXY", 0, {A::T("C"), A::I(65536), A::R(1), A::R(2)}, 3},
        // Category below 1 fails even for a missing chart.
        {"GRAPH_bGrEtiquetteCategorie", 0, {A::T("missing"), A::I(0), A::T("x")}, 3},
        {"GRAPH_bGrEtiquetteCategorie", 0, {A::T("C"), A::I(-4), A::T("x")}, 3},
        {"GRAPH_bGrEtiquetteCategorie", 0, {A::T("missing"), A::I(1), A::T("x")}, 6},
        // Out-of-range settings.
        {"GRAPH_bGrTitre", 0, {A::T("C"), A::I(3)}, 3},
        {"GRAPH_bGrLibelle", 0, {A::T("C"), A::I(3), A::I(1)}, 3},
        // Numbers a table cannot hold.
        {"GRAPH_bGrCouleurSerie", 0, {A::T("C"), A::I(0), A::I(255)}, 4},
        {"GRAPH_bGrEtiquetteSerie", 0, {A::T("C"), A::I(65521), A::T("x")}, 4},
        {"GRAPH_bGrNuageAjouteDonneeXY", 1, {A::T("C"), A::I(1), A::I(0), A::R(1), A::R(2)}, 4},
        {"GRAPH_bGrSupprimeSerie", 1, {A::T("C"), A::I(-2)}, 4},
        {"_GRAPH_bGrPoliceLegende@4", 0, {A::T("missing"), A::I(1)}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exportName + " syntax " + std::to_string(c.syntax));
        CallResult r = host.Call(c.exportName, c.syntax, c.args);
        EXPECT_EQ(r.value, 0);
        // The block must be there exactly when a number is expected, which keeps a silent refusal
        // apart from a reported one; value is 0 in both.
        EXPECT_EQ(r.errorBlock, c.number != 0);
        EXPECT_EQ(r.number, c.number);
    }
    EXPECT_EQ(Exists("D"), 0);  // grCreate with an unknown syntax made nothing
}

// One chart is taken through a run of accepted calls, so the order of the cases matters. Font 3
// has to be created before the four font commands use it, and GRAPH_bGrSupprimeTout has to stay
// last because it removes the chart the others name.
TEST_F(Commands, SuccessfulCallsOfEveryKind) {
    ASSERT_EQ(Create("pie", 0).value, 1);
    struct Case {
        std::string exportName;
        std::int16_t syntax;
        std::vector<Arg> args;
    };
    // Some cases pin how much is accepted. GRAPH_bGrFenTaille succeeds with syntax 9, and
    // GRAPH_bGrOptionMenu with the number 123456. _GRAPH_bGrOrigine@4 takes the bounds 10 and 2 in
    // syntax 1, although syntax 2 refuses that order with message 29 and takes 2 and 10.
    const std::vector<Case> cases = {
        {"GRAPH_bGrType", 0, {A::T("pie"), A::I(3)}},
        {"GRAPH_bGrTitre", 2, {A::T("pie"), A::T("Titre"), A::I(2)}},
        {"GRAPH_bGrDestinationFichier", 0, {A::T("pie"), A::T("out.wmf")}},
        {"GRAPH_bGrAjouteDonnee", 1, {A::T("pie"), A::I(2), A::I(3), A::R(7.5)}},
        {"GRAPH_bGrCouleurSerie", 0, {A::T("pie"), A::I(1), A::I(0x0000FF)}},
        {"GRAPH_bGrEtiquetteSerie", 0, {A::T("pie"), A::I(1), A::T("Un")}},
        {"GRAPH_bGrEtiquetteCategorie", 0, {A::T("pie"), A::I(2), A::T("Fevrier")}},
        {"GRAPH_bGrQuadrillage", 0, {A::T("pie"), A::I(1), A::I(1)}},
        {"GRAPH_bGrTitreAxe", 0, {A::T("pie"), A::T("Y"), A::I(0)}},
        {"GRAPH_bGrGraduation", 1, {A::T("pie"), A::R(-5), A::I(1)}},
        {"GRAPH_bGrEspacement", 0, {A::T("pie"), A::I(5)}},
        {"GRAPH_bGrRelief", 0, {A::T("pie"), A::I(-8)}},
        {"GRAPH_bGrNuageReliePoints", 0, {A::T("pie"), A::I(0)}},
        {"GRAPH_bGrNuageTaillePoint", 0, {A::T("pie"), A::I(50)}},
        {"GRAPH_bGrNuageAjouteDonneeXY", 0, {A::T("pie"), A::I(1), A::R(1), A::R(2)}},
        {"GRAPH_bGrSecteurAngleDepart", 0, {A::T("pie"), A::I(-90)}},
        {"GRAPH_bGrMenu", 1, {A::T("pie"), A::I(0)}},
        {"GRAPH_bGrOptionMenu", 0, {A::T("pie"), A::I(1010), A::T("Tarte")}},
        {"GRAPH_bGrOptionMenu", 0, {A::T("pie"), A::I(123456), A::T("nothing")}},
        {"GRAPH_bGrSupprimeSerie", 1, {A::T("pie"), A::I(1)}},
        {"GRAPH_bGrFenTaille", 9, {A::T("pie"), A::I(10), A::I(10), A::I(300), A::I(200)}},
        {"GRAPH_bGrSecteurExcentree", 0, {A::T("pie"), A::I(1), A::I(250)}},
        {"_GRAPH_bGrCreePolice@4", 1, {A::I(3), A::I(12), A::I(12), A::T("Arial"), A::I(255)}},
        {"_GRAPH_bGrPoliceTitre@4", 0, {A::T("pie"), A::I(3)}},
        {"_GRAPH_bGrPoliceTitreAxe@4", 0, {A::T("pie"), A::I(3)}},
        {"_GRAPH_bGrPoliceLegende@4", 0, {A::T("pie"), A::I(3)}},
        {"_GRAPH_bGrPoliceLabel@4", 0, {A::T("pie"), A::I(3)}},
        {"_GRAPH_bGrOrigine@4", 0, {A::T("pie"), A::R(1)}},
        {"_GRAPH_bGrOrigine@4", 1, {A::T("pie"), A::R(10), A::R(2)}},
        {"_GRAPH_bGrOrigine@4", 2, {A::T("pie"), A::R(2), A::R(10), A::I(0)}},
        {"GRAPH_bGrSupprimeSerie", 0, {A::T("pie")}},
        {"GRAPH_bGrSupprimeTout", 0, {A::T("pie")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exportName + " syntax " + std::to_string(c.syntax));
        CallResult r = host.Call(c.exportName, c.syntax, c.args);
        EXPECT_EQ(r.value, 1) << r.message;
        EXPECT_FALSE(r.errorBlock);
    }
    EXPECT_EQ(Exists("pie"), 0);
}

// The old font is dropped even though no new one is made. Font 5 works at first, the second create
// with syntax 4 returns 0, and after that font 5 gives message 7: a failed create costs the caller
// the font it had under that number.
TEST_F(Commands, CreateFontWithAnUnknownSyntaxStillDropsTheOldFont) {
    ASSERT_EQ(Create("C").value, 1);
    ASSERT_EQ(
        host.Call("_GRAPH_bGrCreePolice@4", 0, {A::I(5), A::I(12), A::I(0), A::T("Arial")}).value,
        1);
    EXPECT_EQ(host.Call("_GRAPH_bGrPoliceTitre@4", 0, {A::T("C"), A::I(5)}).value, 1);
    EXPECT_EQ(
        host.Call("_GRAPH_bGrCreePolice@4", 4, {A::I(5), A::I(12), A::I(0), A::T("Arial")}).value,
        0);
    EXPECT_EQ(host.Call("_GRAPH_bGrPoliceTitre@4", 0, {A::T("C"), A::I(5)}).number, 7);
}

TEST_F(Commands, NonFiniteValuesAreStoredAndDrawingStillAnswers) {
    ASSERT_EQ(Create("C", 1).value, 1);
    // The two finite values matter as a pair: the range from -1e308 to 1e308 is 2e308, more than a
    // double can hold (about 1.8e308), so computing it overflows to infinity even without the
    // special values.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e308, -1e308};
    for (double v : values) {
        EXPECT_EQ(host.Call("GRAPH_bGrAjouteDonnee", 0, {A::T("C"), A::I(1), A::R(v)}).value, 1);
    }
    EXPECT_EQ(host.Call("GRAPH_bGrDessine", 0, {A::T("C")}).number, 1);  // no destination
}

// Length alone is no reason to refuse: a 100,000-character text still gives 1 for a title and a
// menu option. The 5,000-character name is passed again in each call and has to lead to the same
// chart every time.
TEST_F(Commands, LongNamesAndTextsAreCopiedSafely) {
    std::string name(5000, 'k');
    ASSERT_EQ(Create(name).value, 1);
    std::string text(100000, 't');
    EXPECT_EQ(host.Call("GRAPH_bGrTitre", 1, {A::T(name), A::T(text)}).value, 1);
    EXPECT_EQ(host.Call("GRAPH_bGrOptionMenu", 0, {A::T(name), A::I(10), A::T(text)}).value, 1);
    EXPECT_EQ(Exists(name), 1);
}

// A message file that names a serial port is never read (a read would wait for its line): the
// failing command answers at once with the component's own text.
TEST_F(Commands, AMessageFileNamingADeviceLeavesTheResourceText) {
    const CallResult plain = host.Call("GRAPH_bGrDessine", 0, {A::T("none")});
    ASSERT_EQ(plain.number, 6);
    // Without this check, an empty text in both calls would pass the comparison at the end.
    ASSERT_FALSE(plain.message.empty());
    // Request 12 receives the address of this text as an integer. Static storage keeps that
    // address valid after the test ends.
    static const char kPort[] = "COM1";
    ASSERT_EQ(host.Access().Commande(12, reinterpret_cast<std::uintptr_t>(kPort), host.Module()),
              1);
    const CallResult viaPort = host.Call("GRAPH_bGrDessine", 0, {A::T("none")});
    EXPECT_EQ(viaPort.number, 6);
    EXPECT_EQ(viaPort.message, plain.message);
}

// A chart keeps its name cut to 65,534 characters; every command cuts the name it is given the
// same way, so such a chart stays reachable and can be deleted.
TEST_F(Commands, NamesOf65535CharactersAndMoreReachTheirChart) {
    // The lengths lie around the cut: 65,534 just fits, 65,535 loses one character, 65,536 would
    // wrap to 0 in a sixteen-bit length, and 200,000 is far beyond.
    for (std::size_t length : {65534u, 65535u, 65536u, 200000u}) {
        const std::string name(length, 'n');
        ASSERT_EQ(Create(name).value, 1) << length;
        EXPECT_EQ(Exists(name), 1) << length;
        CallResult data = host.Call("GRAPH_bGrAjouteDonnee", 0, {A::T(name), A::I(1), A::R(2)});
        EXPECT_EQ(data.value, 1) << length << " " << data.number;
        // Only the first 65,534 characters name the chart.
        EXPECT_EQ(Exists(name.substr(0, 65534)), 1) << length;
        // All four lengths shorten to the same name, so each pass deletes its chart; otherwise the
        // next pass could find the one left behind.
        EXPECT_EQ(host.Call("GRAPH_bGrSupprimeTout", 0, {A::T(name)}).value, 1) << length;
        EXPECT_EQ(Exists(name), 0) << length;
    }
    // Names that differ only after the cut are one chart: creating the second replaces the first.
    const std::string first = std::string(65534, 'n') + "1";
    const std::string second = std::string(65534, 'n') + "2";
    ASSERT_EQ(Create(first).value, 1);
    ASSERT_EQ(Create(second, 0).value, 1);
    EXPECT_EQ(Exists(first), 1);
    EXPECT_EQ(host.Call("GRAPH_bGrSupprimeTout", 0, {A::T(first)}).value, 1);
    // Deleting by the first name must also take away the second. Had the two been kept as separate
    // charts, this would still answer 1.
    EXPECT_EQ(Exists(second), 0);
}

}  // namespace
}  // namespace kv::chart::test
