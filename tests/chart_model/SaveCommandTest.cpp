// grSmooth and grSave as a host calls them, natively on the component's file destinations: each
// bad input answers with its message in both languages and leaves no file, whole or partial; the
// bad data of every chart type is saved as PNG, SVG and PDF, complete.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../chart_render/BadData.h"
#include "ChartHost.h"
#include "chart/model/Output.h"
#include "chart/model/Registry.h"

namespace kv::chart::test {
namespace {

using A = Arg;

// Gives the expected text for a message number, English for language 1 and French otherwise. The
// French strings are split after \xe9 because a hex escape takes in every hex digit that follows:
// an "e" or "c" directly behind it would become part of the escape. An unlisted number gives a
// text containing that number, so a mismatch names it.
std::string Message(std::int32_t number, int language) {
    switch (number) {
        case 6:
            return language == 1 ? "Chart not created, use GrCreate"
                                 : "Graphe non cr\xe9\xe9, utilisez GrCr\xe9"
                                   "e";
        case 31:
            return language == 1 ? "Unknown file extension (bmp, wmf, png, svg or pdf)"
                                 : "Extension de fichier inconnue (bmp, wmf, png, svg ou pdf)";
        case 32:
            return language == 1 ? "Cannot write the file"
                                 : "Impossible d'\xe9"
                                   "crire le fichier";
        case 33:
            return language == 1 ? "Incorrect scale factor (1 or 2)"
                                 : "Facteur d'\xe9"
                                   "chelle incorrect (1 ou 2)";
        default:
            return "message " + std::to_string(number);
    }
}

// Opens in binary so that the bytes are compared as they are on disk. A missing file gives an
// empty string, which Complete then rejects for every format.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// A file each format's reader would take as whole: its signature and its end.
bool Complete(const std::string& bytes, const std::string& extension) {
    // A PNG ends with the chunk type IEND and a 4-byte checksum, so the name must start 8 bytes
    // before the end. A file cut short, or with bytes added after the end, fails.
    if (extension == "png")
        return bytes.rfind("\x89PNG", 0) == 0 && bytes.find("IEND") == bytes.size() - 8;
    if (extension == "pdf")
        return bytes.rfind("%PDF", 0) == 0 && bytes.find("%%EOF") != std::string::npos;
    // The size is tested before 7 is subtracted from it, since the unsigned difference would wrap
    // round on a shorter text. The opening tag may stand anywhere, which leaves room for an XML
    // declaration before it.
    return bytes.find("<svg") != std::string::npos && bytes.size() > 7 &&
           bytes.compare(bytes.size() - 7, 7, "</svg>\n") == 0;
}

// Gives each test a directory of its own and a chart "sales" with a title and the values 10, 20,
// 30 and 40. Calls go through the host by name, as an application would make them.
class SaveCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Ready());
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/kv-save-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(Run("GRAPH_bGrCree", 0, {A::T("sales"), A::I(1)}).value, 1);
        for (int k = 1; k <= 4; ++k)
            Run("GRAPH_bGrAjouteDonnee", 1, {A::T("sales"), A::I(1), A::I(k), A::R(k * 10.0)});
        Run("GRAPH_bGrTitre", 1, {A::T("sales"), A::T("Quarterly sales")});
    }
    void TearDown() override {
        Run("GRAPH_bGrSupprimeTout", 0, {A::T("sales")});
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    CallResult Run(const std::string& name, std::int16_t syntax, std::vector<Arg> args) {
        return host.Call(name, syntax, std::move(args));
    }
    // Uses syntax 1, the form with a scale factor. Syntax 0 takes only the chart and the path and
    // is called directly where it is tested.
    CallResult Save(const std::string& path, int scale = 1, const std::string& chart = "sales") {
        return Run("GRAPH_bGrEnregistre", 1, {A::T(chart), A::T(path), A::I(scale)});
    }
    // No file and no temporary beside it.
    void ExpectNothingWritten(const std::string& path) {
        EXPECT_FALSE(Exists(path)) << path;
        EXPECT_FALSE(Exists(path + ".kvpart")) << path;
    }

    ChartHost host;
    std::string dir;
};

TEST_F(SaveCommand, BadInputAnswersInBothLanguagesAndWritesNothing) {
    // 300 characters is past the 255 bytes that common Linux file systems allow for one name, so
    // the file can't be created although its directory exists.
    const std::string longName = dir + "/" + std::string(300, 'a');
    struct Row {
        std::string path;
        int scale;
        std::string chart;
        std::int32_t message;
    };
    // Sixteen rows: three failures for each of three formats, four bad extensions and three bad
    // scales. Each row runs in both languages, which makes 32 calls.
    std::vector<Row> rows;
    for (const char* ext : {".png", ".svg", ".pdf"}) {
        rows.push_back({dir + "/missing/chart" + ext, 1, "sales", 32});
        rows.push_back({longName + ext, 1, "sales", 32});
        rows.push_back({dir + "/chart" + ext, 1, "nosuchchart", 6});
    }
    // Only the last extension of the file name itself counts: "chart.png.txt" is refused for its
    // ending, and in "dir.png/chart" the dot belongs to the directory. That directory doesn't
    // exist either, yet the answer is 31 and not 32, so the extension is judged before the file is
    // tried.
    for (const char* name : {"chart", "chart.gif", "chart.png.txt", "dir.png/chart"})
        rows.push_back({dir + "/" + name, 1, "sales", 31});
    for (int scale : {0, 3, -1}) rows.push_back({dir + "/scaled.png", scale, "sales", 33});
    for (const Row& row : rows) {
        for (int language : {0, 1}) {
            host.SetLanguage(language);
            // The temporary directory's random name is cut off, which keeps the trace the same
            // from run to run.
            SCOPED_TRACE(row.path.substr(dir.size()) + " scale " + std::to_string(row.scale) +
                         " language " + std::to_string(language));
            const CallResult r = Save(row.path, row.scale, row.chart);
            EXPECT_EQ(r.value, 0);
            EXPECT_TRUE(r.errorBlock);
            EXPECT_EQ(r.number, row.message);
            EXPECT_EQ(r.message, Message(row.message, language));
            ExpectNothingWritten(row.path);
        }
    }
    for (int language : {0, 1}) {
        host.SetLanguage(language);
        const CallResult r = Run("GRAPH_bGrLissage", 0, {A::T("nosuchchart"), A::I(1)});
        EXPECT_EQ(r.number, 6);
        EXPECT_EQ(r.message, Message(6, language));
    }
}

// A read-only file keeps its content: the rename that would replace it is not tried.
TEST_F(SaveCommand, ReadOnlyFileIsLeftAsItWas) {
    for (const char* ext : {".png", ".svg", ".pdf"}) {
        const std::string path = dir + "/kept" + ext;
        // The stream is a temporary that closes at the end of this statement, so "old" is on disk
        // before the file is made read-only.
        std::ofstream(path) << "old";
        // On POSIX systems a rename over a file needs write permission on the directory, not on
        // the file. Mode 0444 alone would therefore not protect the content from being replaced.
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        const CallResult r = Save(path);
        EXPECT_EQ(r.number, 32) << ext;
        EXPECT_EQ(ReadAll(path), "old") << ext;
        EXPECT_FALSE(Exists(path + ".kvpart"));
    }
}

TEST_F(SaveCommand, WritesEachFormatWholeWithTextsAsText) {
    EXPECT_EQ(Run("GRAPH_bGrLissage", 0, {A::T("sales"), A::I(1)}).value, 1);
    for (const char* ext : {"png", "svg", "pdf"}) {
        const std::string path = dir + "/chart." + ext;
        // Syntax 0 has no scale argument. The scale loop further down covers the form that has
        // one.
        const CallResult r = Run("GRAPH_bGrEnregistre", 0, {A::T("sales"), A::T(path)});
        EXPECT_EQ(r.value, 1) << r.message;
        EXPECT_TRUE(Complete(ReadAll(path), ext)) << path;
    }
    const std::string svg = ReadAll(dir + "/chart.svg");
    // The title must appear as the content of a text element; letters drawn as outlines would not
    // be found by this search.
    EXPECT_NE(svg.find(">Quarterly sales</text>"), std::string::npos);
    EXPECT_NE(svg.find("font-family=\"Arial\""), std::string::npos);
    // The PNG's size: the default drawing rectangle's, twice over at scale 2.
    for (int scale : {1, 2}) {
        // The capital extension is deliberate: ".PNG" must be recognised like ".png".
        const std::string path = dir + "/scale" + std::to_string(scale) + ".PNG";
        ASSERT_EQ(Save(path, scale).value, 1);
        const std::string png = ReadAll(path);
        // The reads below go up to byte 23, so a shorter file has to stop the test here.
        ASSERT_GT(png.size(), 24u);
        // PNG numbers are big-endian. Each char goes through unsigned char first, because a
        // negative char would spread its sign bits over the higher bytes.
        auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) |
                   static_cast<unsigned char>(png[at + 3]);
        };
        // Width and height follow the 8-byte signature and the first chunk's 4-byte length and
        // 4-byte type, hence offsets 16 and 20. At scale 2 they are 1274 and 954.
        EXPECT_EQ(be32(16), 637u * scale);
        EXPECT_EQ(be32(20), 477u * scale);
    }
}

// Every bad-data row on every chart type: each file is whole, and a drawing without data still
// answers "Incorrect data" as the screen does.
TEST_F(SaveCommand, BadDataSavesWholeFiles) {
    // Takes the module out of the host so that charts can be built directly and saved through
    // ChartOutput, without a host call for every value.
    ChartModule* module = static_cast<ChartModule*>(host.Module());
    for (const DataCase& data : BadDataWithManySeriesAndCategories()) {
        for (std::int32_t type : kChartTypes) {
            Chart* chart = CreateChart(*module, 0, "BAD", type);
            ASSERT_NE(chart, nullptr);
            // The data rows count from 0 and the chart from 1, so both indexes are raised by one.
            for (std::size_t s = 0; s < data.series.size(); ++s)
                for (std::size_t k = 0; k < data.series[s].size(); ++k)
                    chart->SetValue(static_cast<std::int64_t>(s + 1),
                                    static_cast<std::int64_t>(k + 1), data.series[s][k]);
            ShowEverything(*chart, data);
            for (ChartFileFormat format :
                 {ChartFileFormat::Png, ChartFileFormat::Svg, ChartFileFormat::Pdf}) {
                const std::string ext = format == ChartFileFormat::Png   ? "png"
                                        : format == ChartFileFormat::Svg ? "svg"
                                                                         : "pdf";
                const std::string path = dir + "/bad." + ext;
                SCOPED_TRACE(std::string(data.name) + " type " + std::to_string(type) + " " + ext);
                const std::int32_t error = ChartOutput().SaveToFile(*chart, path, format, 1);
                // Error 2 is accepted beside 0, because a chart whose data can't be drawn still
                // produces a file. The next check requires that file to be whole in either case.
                EXPECT_TRUE(error == 0 || error == 2) << error;
                EXPECT_TRUE(Complete(ReadAll(path), ext));
            }
            // The chart is removed after its three saves, so the next type starts from an empty
            // "BAD" with no values left from this one.
            DestroyChart(*module, *chart);
        }
    }
}

}  // namespace
}  // namespace kv::chart::test
