/*
 * Feeds argument lists to BatchConverter::ParseArguments and checks three results: whether it
 * accepts them, the exact text it writes and the option fields it leaves on the converter. No
 * images are converted, so source paths such as a.bmp need not exist. The fixture's Parse builds
 * argv and captures the output, while the free helpers build the expected messages. Tables of
 * cases replace the converter before each entry, because options stay on the object after a parse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "converter/BatchConverter.h"
#include "converter/ImageLibrary.h"

namespace kv::converter {
namespace {

// WithValue puts the rejected extension in place of %s; the result is compared in full, so every
// character counts.
const std::string kWrongX =
    "Sorry, but you have specied a destination file format \"%s\" that pixoran does not "
    "support. The only supported destination file formats are: bmp, jpg, tif and png.\n";

// Taken from a fresh converter's own PrintUsage, so the tests that expect it follow any change of
// wording. UsageTextLineByLine is what ties the wording itself down.
std::string UsageText() {
    std::ostringstream out;
    BatchConverter().PrintUsage(out);
    return out.str();
}

// Takes the argument without its leading slash, as the message shows it: "/q:1" is reported as
// "q:1". The usage text follows the message.
std::string WrongArgument(const std::string& shown) {
    return "Wrong argument: " + shown + "\n" + UsageText();
}

// The format must contain %s: without it find returns npos and replace throws std::out_of_range.
// Only the first %s is replaced, and the caller's string is untouched because format is a copy.
std::string WithValue(std::string format, const std::string& value) {
    return format.replace(format.find("%s"), 2, value);
}

class CommandLine : public ::testing::Test {
protected:
    struct Parsed {
        bool accepted;
        std::string output;
    };

    // Adds the program name as argv[0], then parses on the current converter, whose fields the
    // test can read afterwards.
    Parsed Parse(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "pixoran");
        std::vector<const char*> argv;
        // The pointers refer to strings owned by arguments, so they are collected only after the
        // insert above, which may move those strings.
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        std::ostringstream out;
        const bool accepted = converter->ParseArguments(int(argv.size()), argv.data(), out);
        return {accepted, out.str()};
    }

    // Declared before the converter, so the session is constructed first and destroyed last.
    ImageLibrarySession library;
    std::unique_ptr<BatchConverter> converter = std::make_unique<BatchConverter>();
};

TEST_F(CommandLine, Defaults) {
    EXPECT_EQ(converter->sourcePath, "");
    EXPECT_EQ(converter->destinationDirectory, "");
    EXPECT_EQ(converter->destinationExtension, "jpg");
    EXPECT_EQ(converter->width, 100);
    EXPECT_EQ(converter->height, 100);
    EXPECT_EQ(converter->ratio, 1.0);
    EXPECT_EQ(converter->mode, ResizeMode::None);
    EXPECT_FALSE(converter->overwrite);
    EXPECT_TRUE(converter->recursive);
    EXPECT_EQ(converter->zeroPadding, 2);
    // Separate flags tell a value typed by the user from a default. Width is 100 here, yet /m:w
    // without /w is still refused in ValidationOrderAndTexts.
    EXPECT_FALSE(converter->widthGiven || converter->heightGiven || converter->ratioGiven);
}

TEST_F(CommandLine, UsageTextLineByLine) {
    const std::string usage = UsageText();
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with".
    EXPECT_EQ(usage.rfind("\npixoran, resizes/converts multiple image files. Usage:\n\n", 0), 0u);
    for (const char* line : {
             "            /r:ratio /o /? \n\n",
             "    /m:mode     Resize mode. Default is \"n\"-No resize.\n",
             "    /r:ratio    Resize ratio. Required is mode is r.\n",
             "    pixoran /s:d:\\photos /d:c:\\temp\\photo /m:hr /h:150\n",
             "        to 50%. Converted files will be stored in c:\\temp\\photo.\n",
             "    /zp:zeropadding   Multi-page number width.\n\n",
         }) {
        EXPECT_NE(usage.find(line), std::string::npos) << line;
    }
    EXPECT_NE(usage.find("README"), std::string::npos);
    const std::string ending = "Thanks for using!\n\n";
    EXPECT_EQ(usage.substr(usage.size() - ending.size()), ending);
    // The line count catches a line added or dropped that the samples above do not cover.
    EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 42);
}

// Arguments are read from left to right and the first one that ends the parse decides the output:
// "/?" before "/zzz" prints the usage alone, while "/q:1" before "/?" is reported as wrong. Switch
// names are case-sensitive, /s needs a non-empty value and /nr takes none. A bad mode word is
// reported while reading, before the missing source is noticed.
TEST_F(CommandLine, EndsWithoutConverting) {
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
    };
    const std::vector<Case> cases = {
        {{}, UsageText()},
        {{"/s:a.bmp", "/?"}, UsageText()},
        {{"/?", "/zzz"}, UsageText()},
        {{"/q:1", "/?"}, WrongArgument("q:1")},
        {{"/S:x.bmp"}, WrongArgument("S:x.bmp")},
        {{"/s:"}, WrongArgument("s:")},
        {{"x.bmp"}, WrongArgument("x.bmp")},
        {{"/"}, WrongArgument("/")},
        {{"/nr:1"}, WrongArgument("nr:1")},
        {{"/O"}, WrongArgument("O")},
        {{"/ss:x"}, WrongArgument("ss:x")},
        {{"/s"}, WrongArgument("s")},
        {{"/m:x"}, "Wrong /m argument. Acceptable value is n,a,r,w,wr,h,hr.\n"},
        {{"/m:HR", "/q:1"}, "Wrong /m argument. Acceptable value is n,a,r,w,wr,h,hr.\n"},
    };
    for (const Case& test : cases) {
        converter = std::make_unique<BatchConverter>();
        const Parsed parsed = Parse(test.arguments);
        EXPECT_FALSE(parsed.accepted) << ::testing::PrintToString(test.arguments);
        EXPECT_EQ(parsed.output, test.output) << ::testing::PrintToString(test.arguments);
    }
}

// Either a dash or a slash introduces a switch, and only the first colon separates name from
// value, so "d:\photos" survives whole. Numbers are read from the leading part: "150px" gives 150,
// "0.5abc" gives 0.5, and "3.9" is cut to 3. A repeated switch keeps its last value, and since
// ranges are checked after reading, the earlier /h:-7 does no harm.
TEST_F(CommandLine, SwitchesSetOptions) {
    const Parsed parsed =
        Parse({"-s:d:\\photos", "/d:out", "/x:PNG", "/pre:p_", "/suf:_s", "/o", "-nr", "/w:150px",
               "/h:-7", "/h:75", "/r:0.5abc", "/zp:3.9", "/m:wr"});
    EXPECT_TRUE(parsed.accepted) << parsed.output;
    EXPECT_EQ(parsed.output, "");
    EXPECT_EQ(converter->sourcePath, "d:\\photos");
    EXPECT_EQ(converter->destinationDirectory, "out");
    EXPECT_EQ(converter->destinationExtension, "PNG");
    EXPECT_EQ(converter->prefix, "p_");
    EXPECT_EQ(converter->suffix, "_s");
    EXPECT_TRUE(converter->overwrite);
    EXPECT_FALSE(converter->recursive);
    EXPECT_EQ(converter->width, 150);
    EXPECT_EQ(converter->height, 75);
    EXPECT_EQ(converter->ratio, 0.5);
    EXPECT_EQ(converter->zeroPadding, 3);
    EXPECT_EQ(converter->mode, ResizeMode::WidthKeepRatio);
    EXPECT_TRUE(converter->widthGiven && converter->heightGiven && converter->ratioGiven);
}

TEST_F(CommandLine, ModeWords) {
    const std::vector<std::pair<std::string, ResizeMode>> words = {
        {"n", ResizeMode::None},
        {"r", ResizeMode::Ratio},
        {"a", ResizeMode::Absolute},
        {"w", ResizeMode::Width},
        {"wr", ResizeMode::WidthKeepRatio},
        {"h", ResizeMode::Height},
        {"hr", ResizeMode::HeightKeepRatio},
    };
    for (const auto& [word, mode] : words) {
        converter = std::make_unique<BatchConverter>();
        // Width, height and ratio are all given, so no mode can be refused for lacking the value
        // it needs.
        const Parsed parsed = Parse({"/s:a.bmp", "/w:10", "/h:10", "/r:2", "/m:" + word});
        EXPECT_TRUE(parsed.accepted) << word << ": " << parsed.output;
        EXPECT_EQ(converter->mode, mode) << word;
    }
}

// Once the arguments are read, only the first failed check is reported. The cases with several
// mistakes fix the order: source before extension, extension before width, width before height,
// height before ratio, and a width missing for the mode before zero padding.
TEST_F(CommandLine, ValidationOrderAndTexts) {
    struct Case {
        std::vector<std::string> arguments;
        std::string output;  // empty: accepted
    };
    const std::string noSource = "You must specify a source file/directory.\n";
    const std::string wrongW = "Wrong /w argument. Expect a value between 1 and 16000.\n";
    const std::string wrongH = "Wrong /h argument. Expect a value between 1 and 16000.\n";
    const std::string wrongR = "Wrong /r argument. Expect a value between 0.01 and 100.\n";
    const std::string needR = "You should specify a ratio while the mode is r.\n";
    const std::string needW = "You should specify a width while the mode is a, w or wr.\n";
    const std::string needH = "You should specify a height while the mode is a, h or hr.\n";
    const std::string wrongZp = "Wrong /zp argument. Expect a value between 0 and 10.\n";
    // Limits are inclusive: 16000 passes and 16001 fails. Text without a number, such as "abc",
    // fails rather than keeping the default of 100, and a width too large for a 32-bit int must
    // not wrap into range. Padding is cut to a whole number before its check, so 10.9 counts as 10
    // and -0.5 as 0, while 11 and -1 fail. With mode a and neither size given, the width is asked
    // for first.
    const std::vector<Case> cases = {
        {{"/x:gif", "/w:0"}, noSource},
        {{"/s:a", "/x:gif", "/w:0"}, WithValue(kWrongX, "gif")},
        {{"/s:a", "/x:ppm"}, WithValue(kWrongX, "ppm")},
        {{"/s:a", "/x:JPEG"}, ""},
        {{"/s:a", "/x:Tiff"}, ""},
        {{"/s:a", "/x:jif"}, ""},
        {{"/s:a", "/x:bMp"}, ""},
        {{"/s:a", "/w:0", "/h:0", "/m:n"}, wrongW},
        {{"/s:a", "/w:abc"}, wrongW},
        {{"/s:a", "/w:16001"}, wrongW},
        {{"/s:a", "/w:99999999999"}, wrongW},
        {{"/s:a", "/w:16000", "/h:16000"}, ""},
        {{"/s:a", "/h:0", "/r:0"}, wrongH},
        {{"/s:a", "/r:0.009", "/m:r"}, wrongR},
        {{"/s:a", "/r:100.5"}, wrongR},
        {{"/s:a", "/r:nan"}, wrongR},
        {{"/s:a", "/r:0.01", "/m:r"}, ""},
        {{"/s:a", "/r:100", "/m:r"}, ""},
        {{"/s:a", "/m:r"}, needR},
        {{"/s:a", "/m:r", "/r:1"}, ""},
        {{"/s:a", "/m:a", "/zp:11"}, needW},
        {{"/s:a", "/m:w"}, needW},
        {{"/s:a", "/m:wr", "/h:5"}, needW},
        {{"/s:a", "/m:a", "/w:5"}, needH},
        {{"/s:a", "/m:hr"}, needH},
        {{"/s:a", "/m:h", "/w:5"}, needH},
        {{"/s:a", "/zp:11"}, wrongZp},
        {{"/s:a", "/zp:-1"}, wrongZp},
        {{"/s:a", "/zp:1e300"}, wrongZp},
        {{"/s:a", "/zp:nan"}, wrongZp},
        {{"/s:a", "/zp:10.9"}, ""},
        {{"/s:a", "/zp:-0.5"}, ""},
        {{"/s:a"}, ""},
    };
    for (const Case& test : cases) {
        converter = std::make_unique<BatchConverter>();
        const Parsed parsed = Parse(test.arguments);
        // An empty expected text doubles as the sign of acceptance, so an accepted command line
        // must also print nothing.
        EXPECT_EQ(parsed.accepted, test.output.empty()) << ::testing::PrintToString(test.arguments);
        EXPECT_EQ(parsed.output, test.output) << ::testing::PrintToString(test.arguments);
    }
}

}  // namespace
}  // namespace kv::converter
