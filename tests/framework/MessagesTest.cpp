// Messages from string resources and from the host's message file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "platform/win32/KvWindows.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "MessageFileBuilder.h"
#include "component/TestComponent.h"
#include "fileservices/FileLayer.h"
#include "framework/Messages.h"

namespace {

using kvtest::MessageFileBuilder;
using kvtest::WriteTempFile;

constexpr std::uint32_t kSection = 6;

struct Messages : ::testing::Test {
    void SetUp() override { WF_bInitModule(0, 1, "KV551FIC.DLL"); }
    void TearDown() override { WF_bFinModule(); }

    std::string Load(const std::string& path, std::uint32_t id, std::uint32_t language,
                     std::size_t size = 64, std::int32_t* result = nullptr) {
        char buffer[128];
        std::memset(buffer, '#', sizeof buffer);
        const std::int32_t loaded = kv::LoadMessage(instance, path.c_str(), id, buffer, size,
                                                    kv::LanguageOf(language), kSection);
        if (result) *result = loaded;
        EXPECT_EQ(buffer[size], '#') << "nothing written past the buffer";
        return loaded ? std::string(buffer) : std::string("<none>");
    }

    KvInstance instance = kv::ComponentInstance(kvtest::kTestComponent);
};

TEST_F(Messages, ResourcesInBothLanguagesInCodePage1252) {
    struct Case {
        std::uint32_t id;
        std::uint32_t language;
        std::string expected;
    };
    const Case cases[] = {
        {6, 0,
         "Graphe non cr\xE9\xE9, utilisez GrCr\xE9"
         "e"},
        {6, 1, "Chart not created, use GrCreate"},
        {7, 0, "M\xE9thode statique \"main\" introuvable"},
        {40, 0,
         "Texte seulement en fran\xE7"
         "ais"},
        {40, 1, "<none>"},  // an empty English text is no text
        {5, 0, "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Load("", c.id, c.language), c.expected) << c.id;
}

TEST_F(Messages, AResourceLongerThanTheBufferIsCut) {
    EXPECT_EQ(Load("", 1, 1, 6), "First");
}

TEST_F(Messages, TheFileIsAskedWithTheIdentifierUnchangedWhateverTheLanguage) {
    const std::string path = WriteTempFile("kvfw_lang.msg", MessageFileBuilder()
                                                                .Add(kSection, 6, "fichier six")
                                                                .Add(kSection, 10006, "wrong")
                                                                .Add(11, 6, "other section")
                                                                .Bytes());
    EXPECT_EQ(Load(path, 6, 0), "fichier six");
    EXPECT_EQ(Load(path, 6, 1), "fichier six");
    EXPECT_EQ(Load(path, 1, 1), "First message") << "no entry: the resource";
}

TEST_F(Messages, ATextLongerThanTheBufferKeepsSizeMinusOneBytes) {
    const std::string path = WriteTempFile(
        "kvfw_long.msg", MessageFileBuilder().Add(kSection, 1, "0123456789ABCDEF").Bytes());
    EXPECT_EQ(Load(path, 1, 0, 8), "0123456");
    EXPECT_EQ(Load(path, 1, 0, 17), "0123456789ABCDEF");
}

TEST_F(Messages, BadFilesFallBackToTheResources) {
    auto good = MessageFileBuilder().Add(kSection, 6, "from file").Bytes();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"format2", MessageFileBuilder().Format(2).Add(kSection, 6, "x").Bytes()});
    cases.push_back({"nosection", MessageFileBuilder().Add(5, 6, "x").Bytes()});
    cases.push_back({"noid", MessageFileBuilder().Add(kSection, 7, "x").Bytes()});
    cases.push_back({"empty", {}});
    cases.push_back({"header", {0, 0, 1}});
    cases.push_back({"nodirend", {good.begin(), good.begin() + 8}});
    {  // the section's offset past the end of the file
        auto bytes = good;
        MessageFileBuilder::Patch32(bytes, 8, 100000);
        cases.push_back({"sectionpast", bytes});
    }
    {  // the file ends right after the length: nothing of the text is there
        auto bytes = good;
        bytes.resize(bytes.size() - std::strlen("from file") - 1);
        cases.push_back({"notext", bytes});
    }
    for (const Case& c : cases) {
        const std::string path = WriteTempFile(std::string("kvfw_") + c.name + ".msg", c.bytes);
        EXPECT_EQ(Load(path, 6, 1), "Chart not created, use GrCreate") << c.name;
    }
    EXPECT_EQ(Load("/no/such/dir/file.msg", 6, 0).substr(0, 5), "Graph");
    EXPECT_EQ(Load(WriteTempFile("kvfw_good.msg", good), 6, 1), "from file");
}

TEST_F(Messages, ALengthPastTheEndOfTheFileGivesTheBytesThatAreThere) {
    const auto good = MessageFileBuilder().Add(kSection, 6, "from file").Bytes();
    const std::size_t lengthAt = good.size() - std::strlen("from file") - 1 - 4;
    struct Case {
        const char* name;
        std::uint32_t length;
        std::size_t cut;  // bytes taken off the end of the file
        std::string expected;
    };
    const Case cases[] = {
        {"longlength", 0x7FFFFFF0, 0, "from file"},
        {"justpast", 11, 0, "from file"},
        {"cuttext", 10, 4, "from f"},
        {"cutlong", 0xFFFFFFFF, 5, "from "},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        MessageFileBuilder::Patch32(bytes, lengthAt, c.length);
        bytes.resize(bytes.size() - c.cut);
        const std::string path = WriteTempFile(std::string("kvfw_") + c.name + ".msg", bytes);
        EXPECT_EQ(Load(path, 6, 1), c.expected) << c.name;
    }
}

// A message file that names something a read can wait on for ever. Made by the test; unblock()
// releases a reader that waits on it, so a reader that should never have waited is caught
// without hanging the test.
class WaitingFile {
public:
#ifdef _WIN32
    WaitingFile()
        : path_("\\\\.\\pipe\\kvfw-messages-" + std::to_string(GetCurrentProcessId())),
          server_(CreateNamedPipeA(path_.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 64, 64, 0,
                                   nullptr)) {}
    ~WaitingFile() {
        Unblock();
    }
    bool Made() const {
        return server_ != INVALID_HANDLE_VALUE;
    }
    void Unblock() {
        if (server_ != INVALID_HANDLE_VALUE) CloseHandle(server_);
        server_ = INVALID_HANDLE_VALUE;
    }

private:
    std::string path_;
    HANDLE server_;
#else
    WaitingFile()
        : path_((std::filesystem::temp_directory_path() /
                 ("kvfw-messages-" + std::to_string(getpid()) + ".fifo"))
                    .string()) {
        ::unlink(path_.c_str());
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    }
    ~WaitingFile() {
        Unblock();
        ::unlink(path_.c_str());
    }
    bool Made() const {
        return made_;
    }
    // A writer that comes and goes: an open waiting for one returns, a read then sees the end.
    void Unblock() {
        const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }

private:
    std::string path_;
    bool made_ = false;
#endif

public:
    const std::string& Path() const {
        return path_;
    }
};

// Looks message 6 up in the file at `path` on a thread of its own; false when it has not answered
// within five seconds (the thread is then left to its wait).
bool LookupAnswers(KvInstance instance, const std::string& path, std::string* text) {
    auto answer = std::make_shared<std::promise<std::string>>();
    std::future<std::string> answered = answer->get_future();
    std::thread([instance, path, answer] {
        char buffer[64] = {};
        kv::LoadMessage(instance, path.c_str(), 6, buffer, sizeof buffer, kv::Language::English,
                        kSection);
        answer->set_value(buffer);
    }).detach();
    if (answered.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return false;
    *text = answered.get();
    return true;
}

TEST_F(Messages, AFileThatIsNoRegularFileIsNeverReadAndTheResourceIsUsed) {
    WaitingFile waiting;
    ASSERT_TRUE(waiting.Made());
    std::vector<std::string> paths = {waiting.Path()};
#ifdef _WIN32
    paths.push_back("COM1");  // a serial port: its read waits for a line that never comes
#endif
    for (const std::string& path : paths) {
        std::string text;
        EXPECT_TRUE(LookupAnswers(instance, path, &text)) << "the lookup waited on " << path;
        EXPECT_EQ(text, "Chart not created, use GrCreate") << path;
    }
    waiting.Unblock();  // a reader that waited after all is let go before the file goes
}

TEST_F(Messages, AReadingFileLeavesNoHandleOpen) {
    const std::string path =
        WriteTempFile("kvfw_handles.msg", MessageFileBuilder().Add(kSection, 6, "t").Bytes());
    Load(path, 6, 0);
    Load(path, 9, 0);
    WfHandle handle = -1;
    ASSERT_TRUE(WF_bOpenFile(path.c_str(), kWfRead, &handle));
    EXPECT_EQ(handle, 2) << "the reader closed every handle it opened";
    WF_bCloseFile(handle);
}

}  // namespace
