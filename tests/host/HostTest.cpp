// kvhost against the test component, loaded the way the real host loads a component.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "../framework/MessageFileBuilder.h"
#include "host/Host.h"
#ifdef _WIN32
#include "platform/win32/KvWindows.h"
#endif

namespace {

// Gives each test its own host with the component already loaded. If loading fails, the assertion
// in SetUp keeps the test body from running and shows what the host printed.
struct HostRun : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(host.Load(KVTESTCOMP_PATH)) << out.str(); }

    // Runs a script and gives what kvhost printed.
    std::string Run(const std::string& script, int* wrong = nullptr) {
        // Empties the stream so that the result holds this script's output alone. The host itself
        // lives on, so a test may call Run several times.
        out.str("");
        std::istringstream in(script);
        const int count = host.RunScript(in);
        if (wrong) *wrong = count;
        return out.str();
    }

    // Must stay declared before host, which is constructed with a reference to it: members are
    // built in this order and destroyed in reverse.
    std::ostringstream out;
    kvhost::Host host{out};
};

// No language has been chosen yet, so the French member of each title and description pair is
// expected.
TEST_F(HostRun, TitleDescriptionAndHelpFile) {
    EXPECT_EQ(host.Title(), "Composant d'essai");
    EXPECT_EQ(host.Description(), "Contient les fonctions d'essai.\r\n");
    EXPECT_EQ(host.HelpFile(), "kvlang.hlp");
}

TEST_F(HostRun, CommandsByEitherNameWithConstantsAndFittingSyntaxes) {
    int wrong = -1;
    // The constants 1 and -1 add up to 0. "abc" with an integer fits the first tstCreate syntax
    // and answers 3. The accented letter becomes one byte in 1252, so with "xy" the second syntax
    // also answers 3, not 4.
    const std::string output =
        Run("tstAjoute 40, 2\n"
            "TSTADD(tstUn, tstMoinsUn)\n"
            "tstCr\xC3\xA9"
            "e \"abc\", tstDeux\n"                 // UTF-8 name, 1252 in the table
            "tstCreate \"\xC3\xA9\", \"xy\", 1\n"  // an integer fills the real slot
            "tstReal 2.6\n"
            "tstEcho \"\xC3\xA9t\xC3\xA9\"\n",
            &wrong);
    EXPECT_EQ(wrong, 0);
    // Each line repeats the command name as the script spelled it, in either language and any
    // case, with accents back in UTF-8.
    EXPECT_EQ(output,
              "ok tstAjoute = 42\n"
              "ok TSTADD = 0\n"
              "ok tstCr\xC3\xA9"
              "e = 3\n"
              "ok tstCreate = 3\n"
              "ok tstReal = 3\n"
              "ok tstEcho = \"\xC3\xA9t\xC3\xA9\"\n");
}

TEST_F(HostRun, ErrorBlocksInTheChosenLanguageAreHandedBack) {
    // The language line changes the texts of later lines only. Number 404 has no text, yet the
    // error still arrives with its severity and number.
    const std::string output =
        Run("tstFail 6\n"
            "language english\n"
            "tstFail 6, 2\n"
            "tstFail 404\n"
            "string 6\n"
            "language french\n"
            "string 7\n");
    EXPECT_EQ(output,
              "error tstFail: severity 1, number 6, \"Graphe non cr\xC3\xA9\xC3\xA9, utilisez "
              "GrCr\xC3\xA9"
              "e\"\n"
              "error tstFail: severity 2, number 6, \"Chart not created, use GrCreate\"\n"
              "error tstFail: severity 1, number 404, \"\"\n"
              "string 6: \"Chart not created, use GrCreate\"\n"
              "string 7: \"M\xC3\xA9thode statique \"main\" introuvable\"\n");
    // Only the three tstFail lines count as failures; the string lines do not.
    EXPECT_EQ(host.CommandFailures(), 3);
}

TEST_F(HostRun, AMessageFileTakesPrecedence) {
    const std::string path = kvtest::WriteTempFile(
        "kvhost_test.msg", kvtest::MessageFileBuilder().Add(6, 6, "depuis le fichier").Bytes());
    std::string quoted;  // backslashes of a Windows path are escapes in a script text
    for (char c : path) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    // The first tstFail must answer from the file, the second from the component's own French text
    // again.
    const std::string output =
        Run("messagefile \"" + quoted + "\"\ntstFail 6\nmessagefile \"\"\ntstFail 6\n");
    EXPECT_EQ(output,
              "error tstFail: severity 1, number 6, \"depuis le fichier\"\n"
              "error tstFail: severity 1, number 6, \"Graphe non cr\xC3\xA9\xC3\xA9, utilisez "
              "GrCr\xC3\xA9"
              "e\"\n");
}

TEST_F(HostRun, WaitLetsTimePassAndRefusesOddDurations) {
    int wrong = -1;
    // Valid waits print nothing and are not counted as wrong, so only the tstAdd line shows.
    EXPECT_EQ(Run("wait 0\nwait 20\ntstAdd 1, 2\n", &wrong), "ok tstAdd = 3\n");
    EXPECT_EQ(wrong, 0);
    // A negative, a textual and an overlong duration are all refused with the message for an
    // unknown command. Line numbers start again at 1 with each script.
    EXPECT_EQ(Run("wait -1\nwait \"soon\"\nwait 999999999\n", &wrong),
              "line 1: unknown command wait\nline 2: unknown command wait\n"
              "line 3: unknown command wait\n");
    EXPECT_EQ(wrong, 3);
}

TEST_F(HostRun, WrongLinesAreCountedAndNamed) {
    int wrong = 0;
    const std::string output =
        Run("# comment\n"
            "nosuch 1\n"
            "tstAdd 1\n"
            "tstAdd 1, nosuchconstant\n"
            "tstAdd \"text\", 1\n"
            "tstAdd (1\n",
            &wrong);
    // The comment is not wrong but still takes line number 1, so the five faulty lines are
    // reported as 2 to 6.
    EXPECT_EQ(wrong, 5);
    EXPECT_EQ(output,
              "line 2: unknown command nosuch\n"
              "line 3: tstAdd: no syntax takes these 1 arguments\n"
              "line 4: tstAdd: unknown constant nosuchconstant\n"
              "line 5: tstAdd: no syntax takes these 2 arguments\n"
              "line 6: unbalanced parenthesis\n");
}

// Words 1 and 2 of a control reference: the device context holding the picture, the control's
// window (handle-sized words). On Windows they are kvhost's own picture control, whatever integer
// the script writes.
TEST_F(HostRun, AControlReferenceNamesTheHostsPictureControl) {
    // The first script uses the picture control as it stands by default, the second sets its size
    // to 64 by 48 beforehand. The integers 7 and 0 must make no difference.
    for (const char* script : {"tstControl 7\n", "control 64 48\ntstControl 0\n"}) {
        const std::string output = Run(script);
        const std::size_t result = output.find("ok tstControl");
        ASSERT_NE(result, std::string::npos) << output;
        // Starting from 1 keeps a value that was never read from passing as the expected 0.
        unsigned long long dc = 1, window = 1, third = 1;
        ASSERT_EQ(std::sscanf(output.c_str() + result, "ok tstControl = \"%llx %llx %llx\"", &dc,
                              &window, &third),
                  3)
            << output;
        EXPECT_EQ(third, 0u);
#ifdef _WIN32
        HDC picture = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(dc));
        // A memory device context has a bitmap selected into it, whose size is looked up below.
        EXPECT_EQ(GetObjectType(picture), static_cast<DWORD>(OBJ_MEMDC)) << output;
        EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window))));
        BITMAP bitmap{};
        GetObjectA(GetCurrentObject(picture, OBJ_BITMAP), sizeof bitmap, &bitmap);
        // The width tells the two scripts apart: 64 after the control line, otherwise the default
        // of 400.
        EXPECT_EQ(bitmap.bmWidth, std::string(script).find("64") != std::string::npos ? 64 : 400);
#else
        // Without Windows there are no handles to pass, so both words are zero.
        EXPECT_EQ(dc, 0u);
        EXPECT_EQ(window, 0u);
#endif
    }
}

TEST(Host, AMissingLibraryIsReported) {
    std::ostringstream out;
    kvhost::Host host(out);
    EXPECT_FALSE(host.Load("no-such-component-library"));
    EXPECT_NE(out.str().find("cannot load no-such-component-library"), std::string::npos);
    // After a failed load the host must still take a line and refuse it by returning false.
    EXPECT_FALSE(host.RunLine("tstAdd 1, 2"));
}

}  // namespace
