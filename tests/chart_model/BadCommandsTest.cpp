// Command sequences a 4GL program can get wrong, as a host sends them (natively on the linked
// component, under Wine on KV553GRF.dll): numbers no table holds, a chart deleted between two
// commands, NaN and infinities in XY pairs, type changes after each kind of data, drawing after
// grDeleteAll. Each failing command answers with the chart's message in the host's language, and
// a second chart, "other", still draws afterwards. The same rows are seeds of the command fuzzer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "ChartHost.h"

namespace kv::chart::test {
namespace {

using A = Arg;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The texts of the messages these rows meet, French then English.
std::string Message(std::int32_t number, int language) {
    switch (number) {
        case 2:
            return language == 1 ? "Incorrect data"
                                 : "Donn\xe9"
                                   "es incorrecte pour ce type de graphe";
        case 3:
            return language == 1 ? "Incorrect parameter" : "Param\xe8tre incorrect";
        case 4:
            return language == 1 ? "Chart data overflow"
                                 : "D\xe9passement de capacit\xe9 des donn\xe9"
                                   "es du graphe";
        case 6:
            return language == 1 ? "Chart not created, use GrCreate"
                                 : "Graphe non cr\xe9\xe9, utilisez GrCr\xe9"
                                   "e";
        default:
            return "message " + std::to_string(number);
    }
}

bool Exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr) std::fclose(file);
    return file != nullptr;
}

struct Call {
    std::string exportName;
    std::int16_t syntax;
    std::vector<Arg> args;
};

class BadCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Ready());
        ASSERT_EQ(Run({"GRAPH_bGrCree", 0, {A::T("other"), A::I(kColumn)}}).value, 1);
        ASSERT_EQ(
            Run({"GRAPH_bGrAjouteDonnee", 1, {A::T("other"), A::I(2), A::I(3), A::R(7)}}).value, 1);
    }
    void TearDown() override {
        // The window destinations are real windows on Windows: none is left behind.
        for (const char* name : {"other", "C", "P"})
            Run({"GRAPH_bGrSupprimeTout", 0, {A::T(name)}});
    }

    CallResult Run(const Call& call) { return host.Call(call.exportName, call.syntax, call.args); }
    // Shows the chart in a window of its own (natively, the stand-in's drawing) and draws it.
    CallResult DrawInWindow(const std::string& name) {
        Run({"GRAPH_bGrDestinationFenetre", 0, {A::T(name), A::Wnd(0), A::T(name)}});
        return Run({"GRAPH_bGrDessine", 0, {A::T(name)}});
    }
    // The call fails with message `number`, in each language in turn.
    void ExpectMessage(const Call& call, std::int32_t number) {
        for (int language : {0, 1}) {
            host.SetLanguage(language);
            const CallResult r = Run(call);
            SCOPED_TRACE(call.exportName + " syntax " + std::to_string(call.syntax) + " language " +
                         std::to_string(language));
            EXPECT_EQ(r.value, 0);
            EXPECT_TRUE(r.errorBlock);
            EXPECT_EQ(r.number, number);
            EXPECT_EQ(r.message, Message(number, language));
        }
    }
    void ExpectOtherStillDraws() {
        const CallResult r = DrawInWindow("other");
        EXPECT_EQ(r.value, 1) << r.message;
    }

    static constexpr int kPie = 0;
    static constexpr int kColumn = 1;
    ChartHost host;
};

// Series 0, 65,521 and -1 (and the same as categories and sectors): 0 is "Incorrect parameter"
// where the command checks it, every other number no table holds is "Chart data overflow", and
// nothing is stored: the chart still has no data to draw.
TEST_F(BadCommands, SeriesNumbersNoTableHolds) {
    ASSERT_EQ(Run({"GRAPH_bGrCree", 0, {A::T("C"), A::I(kColumn)}}).value, 1);
    ASSERT_EQ(Run({"GRAPH_bGrCree", 0, {A::T("P"), A::I(kPie)}}).value, 1);
    struct Row {
        std::string exportName;
        std::int16_t syntax;
        std::vector<Arg> (*args)(std::int32_t n);
        std::int32_t ifZero, ifTooLarge, ifNegative;
    };
    const Row rows[] = {
        {"GRAPH_bGrAjouteDonnee", 0,
         [](std::int32_t n) {
             return std::vector<Arg>{A::T("C"), A::I(n), A::R(1.5)};
         },
         3, 4, 4},
        {"GRAPH_bGrAjouteDonnee", 1,
         [](std::int32_t n) {
             return std::vector<Arg>{A::T("C"), A::I(n), A::I(2), A::R(1.5)};
         },
         3, 4, 4},
        {"GRAPH_bGrCouleurSerie", 0,
         [](std::int32_t n) {
             return std::vector<Arg>{A::T("C"), A::I(n), A::I(255)};
         },
         4, 4, 4},
        {"GRAPH_bGrEtiquetteSerie", 0,
         [](std::int32_t n) {
             return std::vector<Arg>{A::T("C"), A::I(n), A::T("x")};
         },
         4, 4, 4},
        {"GRAPH_bGrNuageAjouteDonneeXY", 0,
         [](std::int32_t n) {
             return std::vector<Arg>{A::T("C"), A::I(n), A::R(1), A::R(2)};
         },
         3, 4, 4},
        {"GRAPH_bGrNuageAjouteDonneeXY", 1,
         [](std::int32_t n) {
             return std::vector<Arg>{A::T("C"), A::I(n), A::I(3), A::R(1), A::R(2)};
         },
         3, 4, 4},
        {"GRAPH_bGrSupprimeSerie", 1,
         [](std::int32_t n) {
             return std::vector<Arg>{A::T("C"), A::I(n)};
         },
         4, 4, 4},
        // As a category and as a pie sector.
        {"GRAPH_bGrAjouteDonnee", 1,
         [](std::int32_t n) {
             return std::vector<Arg>{A::T("C"), A::I(1), A::I(n), A::R(1.5)};
         },
         4, 4, 4},
        {"GRAPH_bGrEtiquetteCategorie", 0,
         [](std::int32_t n) {
             return std::vector<Arg>{A::T("C"), A::I(n), A::T("c")};
         },
         3, 4, 3},
        {"GRAPH_bGrSecteurExcentree", 0,
         [](std::int32_t n) {
             return std::vector<Arg>{A::T("P"), A::I(n), A::I(10)};
         },
         4, 4, 4},
    };
    for (const Row& row : rows) {
        ExpectMessage({row.exportName, row.syntax, row.args(0)}, row.ifZero);
        ExpectMessage({row.exportName, row.syntax, row.args(65521)}, row.ifTooLarge);
        ExpectMessage({row.exportName, row.syntax, row.args(-1)}, row.ifNegative);
    }
    EXPECT_EQ(DrawInWindow("C").number, 2);  // still nothing to draw
    ExpectOtherStillDraws();
}

// Every command on a chart that grDeleteAll removed the command before.
TEST_F(BadCommands, EveryCommandOnADeletedChart) {
    ASSERT_EQ(Run({"GRAPH_bGrCree", 0, {A::T("C"), A::I(kColumn)}}).value, 1);
    ASSERT_EQ(DrawInWindow("C").value, 0);  // no data yet: message 2, but the window is there
    ASSERT_EQ(Run({"GRAPH_bGrSupprimeTout", 0, {A::T("C")}}).value, 1);
    ASSERT_EQ(Run({"_GRAPH_bGrCreePolice@4", 0, {A::I(2), A::I(10), A::I(0), A::T("Arial")}}).value,
              1);
    const Call calls[] = {
        {"GRAPH_bGrType", 0, {A::T("C"), A::I(kPie)}},
        {"GRAPH_bGrTitre", 0, {A::T("C"), A::I(1)}},
        {"GRAPH_bGrTitre", 2, {A::T("C"), A::T("t"), A::I(2)}},
        {"GRAPH_bGrDestinationChamp", 0, {A::T("C"), A::Ctl(0, 0)}},
        {"GRAPH_bGrDestinationFenetre", 0, {A::T("C"), A::Wnd(0), A::T("C")}},
        {"GRAPH_bGrDestinationFichier", 0, {A::T("C"), A::T("deleted.wmf")}},
        {"GRAPH_bGrAjouteDonnee", 0, {A::T("C"), A::I(1), A::R(1)}},
        {"GRAPH_bGrAjouteDonnee", 1, {A::T("C"), A::I(1), A::I(1), A::R(1)}},
        {"GRAPH_bGrCouleurSerie", 0, {A::T("C"), A::I(1), A::I(255)}},
        {"GRAPH_bGrEtiquetteSerie", 0, {A::T("C"), A::I(1), A::T("x")}},
        {"GRAPH_bGrEtiquetteCategorie", 0, {A::T("C"), A::I(1), A::T("x")}},
        {"GRAPH_bGrLibelle", 0, {A::T("C"), A::I(0), A::I(1)}},
        {"GRAPH_bGrLegende", 0, {A::T("C"), A::I(1)}},
        {"GRAPH_bGrQuadrillage", 0, {A::T("C"), A::I(1), A::I(1)}},
        {"GRAPH_bGrTitreAxe", 0, {A::T("C"), A::T("y"), A::I(0)}},
        {"GRAPH_bGrGraduation", 1, {A::T("C"), A::R(5), A::I(0)}},
        {"GRAPH_bGrEspacement", 0, {A::T("C"), A::I(5)}},
        {"GRAPH_bGrRelief", 0, {A::T("C"), A::I(5)}},
        {"GRAPH_bGrNuageReliePoints", 0, {A::T("C"), A::I(1)}},
        {"GRAPH_bGrNuageTaillePoint", 0, {A::T("C"), A::I(5)}},
        {"GRAPH_bGrNuageAjouteDonneeXY", 1, {A::T("C"), A::I(1), A::I(1), A::R(1), A::R(2)}},
        {"GRAPH_bGrSecteurAngleDepart", 0, {A::T("C"), A::I(90)}},
        {"GRAPH_bGrDessine", 0, {A::T("C")}},
        {"GRAPH_bGrMenu", 1, {A::T("C"), A::I(0)}},
        {"GRAPH_bGrOptionMenu", 0, {A::T("C"), A::I(1010), A::T("x")}},
        {"GRAPH_bGrSupprimeSerie", 0, {A::T("C")}},
        {"GRAPH_bGrSupprimeTout", 0, {A::T("C")}},
        {"GRAPH_bGrEffaceDessin", 0, {A::T("C")}},
        {"GRAPH_bGrFenTaille", 0, {A::T("C"), A::I(0), A::I(0), A::I(100), A::I(100)}},
        {"GRAPH_bGrImprime", 0, {A::T("C")}},
        {"GRAPH_bGrImprime", 1, {A::T("C"), A::I(0), A::I(0), A::I(100), A::I(100)}},
        {"GRAPH_bGrSecteurExcentree", 0, {A::T("C"), A::I(1), A::I(10)}},
        {"_GRAPH_bGrPoliceTitre@4", 0, {A::T("C"), A::I(2)}},
        {"_GRAPH_bGrPoliceTitreAxe@4", 0, {A::T("C"), A::I(2)}},
        {"_GRAPH_bGrPoliceLegende@4", 0, {A::T("C"), A::I(2)}},
        {"_GRAPH_bGrPoliceLabel@4", 0, {A::T("C"), A::I(2)}},
        {"_GRAPH_bGrOrigine@4", 2, {A::T("C"), A::R(1), A::R(2), A::I(0)}},
    };
    for (const Call& call : calls) ExpectMessage(call, 6);
    EXPECT_EQ(host.Call("_GRAPH_bGrExiste@4", 0, {A::T("C")}, 3).word, 0);
    ExpectOtherStillDraws();
}

// grDraw and grPrint after grDeleteAll, whatever the destination was: message 6, and nothing of
// the chart is left to draw on (its window is gone, its file is not written again).
TEST_F(BadCommands, DrawingAfterDeleteAllAtEveryDestination) {
    char folder[512] = {};
    const char* temp = std::getenv("TEMP");
    std::snprintf(folder, sizeof folder, "%s", temp != nullptr ? temp : "/tmp");
    const std::string wmf = std::string(folder) + "/kv_bad_commands.wmf";
    const Call destinations[] = {
        {"GRAPH_bGrDestinationFenetre", 0, {A::T("C"), A::Wnd(0), A::T("C")}},
        {"GRAPH_bGrDestinationFichier", 0, {A::T("C"), A::T(wmf)}},
#ifndef _WIN32
        // Under Wine a control needs a real window: kvhost's replay of the same row covers it.
        {"GRAPH_bGrDestinationChamp", 0, {A::T("C"), A::Ctl(0, 0)}},
#endif
        {"GRAPH_bGrImprime", 1, {A::T("C"), A::I(0), A::I(0), A::I(100), A::I(100)}},
    };
    for (const Call& destination : destinations) {
        SCOPED_TRACE(destination.exportName);
        ASSERT_EQ(Run({"GRAPH_bGrCree", 0, {A::T("C"), A::I(3)}}).value, 1);
        ASSERT_EQ(Run({"GRAPH_bGrAjouteDonnee", 1, {A::T("C"), A::I(1), A::I(2), A::R(5)}}).value,
                  1);
        Run(destination);
        Run({"GRAPH_bGrDessine", 0, {A::T("C")}});
        ASSERT_EQ(Run({"GRAPH_bGrSupprimeTout", 0, {A::T("C")}}).value, 1);
        std::remove(wmf.c_str());
        ExpectMessage({"GRAPH_bGrDessine", 0, {A::T("C")}}, 6);
        ExpectMessage({"GRAPH_bGrImprime", 0, {A::T("C")}}, 6);
        ExpectMessage({"GRAPH_bGrEffaceDessin", 0, {A::T("C")}}, 6);
        EXPECT_FALSE(Exists(wmf)) << "the deleted chart wrote its file";
    }
    ExpectOtherStillDraws();
}

// NaN and infinities as X or as Y, through both syntaxes, are "Incorrect parameter" and store
// nothing; the finite pairs beside them are stored, and every type in turn then draws the chart or
// says its data are incorrect for that type.
TEST_F(BadCommands, NonFiniteXYPairsThenEveryTypeInTurn) {
    ASSERT_EQ(Run({"GRAPH_bGrCree", 0, {A::T("C"), A::I(5)}}).value, 1);
    const double values[] = {kNaN, kInf, -kInf, 1.0};
    for (double x : values) {
        for (double y : values) {
            const Call append{
                "GRAPH_bGrNuageAjouteDonneeXY", 0, {A::T("C"), A::I(1), A::R(x), A::R(y)}};
            const Call place{
                "GRAPH_bGrNuageAjouteDonneeXY", 1, {A::T("C"), A::I(2), A::I(3), A::R(x), A::R(y)}};
            if (std::isfinite(x) && std::isfinite(y)) {
                EXPECT_EQ(Run(append).value, 1);
                EXPECT_EQ(Run(place).value, 1);
            } else {
                ExpectMessage(append, 3);
                ExpectMessage(place, 3);
            }
        }
    }
    Run({"GRAPH_bGrNuageReliePoints", 0, {A::T("C"), A::I(1)}});
    Run({"GRAPH_bGrLibelle", 0, {A::T("C"), A::I(0), A::I(1)}});
    for (int type : {5, 0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(Run({"GRAPH_bGrType", 0, {A::T("C"), A::I(type)}}).value, 1);
        const CallResult r = DrawInWindow("C");
        if (r.value != 1) {
            EXPECT_EQ(r.number, 2) << r.message;
        }
    }
    ExpectOtherStillDraws();
}

// grType to every type in turn after each kind of data (none, appended values, values placed far
// out, XY pairs, labels and colours alone, pulled-out sectors, a deleted series), drawn after each
// change: every drawing answers 1 or "Incorrect data".
TEST_F(BadCommands, EveryTypeInTurnAfterEachKindOfData) {
    const std::vector<std::vector<Call>> kinds = {
        {},
        {{"GRAPH_bGrAjouteDonnee", 0, {A::T("C"), A::I(1), A::R(4)}},
         {"GRAPH_bGrAjouteDonnee", 0, {A::T("C"), A::I(3), A::R(-2)}}},
        {{"GRAPH_bGrAjouteDonnee", 1, {A::T("C"), A::I(300), A::I(400), A::R(1)}}},
        {{"GRAPH_bGrNuageAjouteDonneeXY", 1, {A::T("C"), A::I(2), A::I(4), A::R(-1), A::R(7)}}},
        {{"GRAPH_bGrEtiquetteSerie", 0, {A::T("C"), A::I(3), A::T("s3")}},
         {"GRAPH_bGrEtiquetteCategorie", 0, {A::T("C"), A::I(4), A::T("c4")}},
         {"GRAPH_bGrCouleurSerie", 0, {A::T("C"), A::I(2), A::I(255)}}},
        {{"GRAPH_bGrAjouteDonnee", 1, {A::T("C"), A::I(1), A::I(2), A::R(6)}},
         {"GRAPH_bGrSecteurExcentree", 0, {A::T("C"), A::I(7), A::I(30)}}},
        {{"GRAPH_bGrAjouteDonnee", 1, {A::T("C"), A::I(2), A::I(3), A::R(6)}},
         {"GRAPH_bGrSupprimeSerie", 1, {A::T("C"), A::I(1)}}},
    };
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        ASSERT_EQ(Run({"GRAPH_bGrCree", 0, {A::T("C"), A::I(2)}}).value, 1);
        for (const Call& call : kinds[kind]) ASSERT_EQ(Run(call).value, 1) << call.exportName;
        for (int type : {0, 1, 2, 3, 4, 5, 99, 0}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " type " + std::to_string(type));
            ASSERT_EQ(Run({"GRAPH_bGrType", 0, {A::T("C"), A::I(type)}}).value, 1);
            const CallResult r = DrawInWindow("C");
            if (r.value != 1) {
                EXPECT_EQ(r.number, 2) << r.message;
            }
        }
    }
    ExpectOtherStillDraws();
}

}  // namespace
}  // namespace kv::chart::test
