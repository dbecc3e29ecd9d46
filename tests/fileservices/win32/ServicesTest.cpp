// Windows version class, registry values by key path, shortcuts, version strings, menu text size.
#include "LayerFixture.h"
#include "fileservices/FileServices.h"
#include "platform/win32/Shell.h"

namespace kv::fileservices::test {
namespace {

TEST(Services, WindowsVersionClass) {
    // Wine plays a Windows NT of version 6 or later.
    EXPECT_EQ(WF_eGetWindowsVersion(), 5);
}

// Works on a real key under the current user's hive, made before each test and deleted after it.
// RegDeleteKeyA does not remove a key that has subkeys, so the tests store only values in it.
class RegistryTest : public ::testing::Test {
protected:
    static constexpr const char* kSubkey = "Software\\KvFicTest";
    void SetUp() override {
        HKEY key;
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kSubkey, &key), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSubkey); }
};

TEST_F(RegistryTest, SetThenQueryRoundTrip) {
    // This path ends in a backslash and the one in the large-value test does not; both forms must
    // be accepted.
    const char* path = "HKEY_CURRENT_USER\\Software\\KvFicTest\\";
    // A string's size counts its terminator: seven letters and one zero make 8.
    ASSERT_EQ(WF_bRegistrySetValueByName(path, "Greeting", "bonjour", 8, REG_SZ), 1);
    const DWORD number = 0x01020304;
    ASSERT_EQ(WF_bRegistrySetValueByName(path, "Number", &number, 4, REG_DWORD), 1);
    // WF_bRegistryQueryValueByName is given no size, so the caller must provide 32000 bytes.
    std::vector<char> buffer(32000, 'x');
    std::uint32_t type = 0;
    ASSERT_EQ(WF_bRegistryQueryValueByName(path, "Greeting", &type, buffer.data()), 1);
    EXPECT_EQ(type, static_cast<std::uint32_t>(REG_SZ));
    EXPECT_STREQ(buffer.data(), "bonjour");
    ASSERT_EQ(WF_bRegistryQueryValueByName(path, "Number", &type, buffer.data()), 1);
    EXPECT_EQ(type, static_cast<std::uint32_t>(REG_DWORD));
    EXPECT_EQ(std::memcmp(buffer.data(), &number, 4), 0);
}

TEST_F(RegistryTest, MissingKeysAndOverlongPaths) {
    std::vector<char> buffer(32000, 'x');
    std::uint32_t type = 99;
    // A query on a missing key still returns 1 and reports the absence by an empty buffer, zero at
    // both its first and its last byte. Setting a value under the same missing key returns 0 and
    // does not create the key.
    EXPECT_EQ(WF_bRegistryQueryValueByName("HKEY_CURRENT_USER\\Software\\KvNoSuchKey", "v", &type,
                                           buffer.data()),
              1);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[31999], '\0');
    EXPECT_EQ(
        WF_bRegistrySetValueByName("HKEY_CURRENT_USER\\Software\\KvNoSuchKey", "v", "x", 2, REG_SZ),
        0);
    // Eighteen characters of hive name and backslash plus 300 make a path of 318. Here the query
    // fails as well, unlike for a key that is merely missing.
    const std::string overlong = "HKEY_CURRENT_USER\\" + std::string(300, 'k');
    EXPECT_EQ(WF_bRegistryQueryValueByName(overlong.c_str(), "v", &type, buffer.data()), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(WF_bRegistrySetValueByName(overlong.c_str(), "v", "x", 2, REG_SZ), 0);
}

TEST_F(RegistryTest, ValuesLargerThanTheBufferDoNotOverrunIt) {
    const char* path = "HKEY_CURRENT_USER\\Software\\KvFicTest";
    const std::vector<char> big(40000, 'b');
    ASSERT_EQ(WF_bRegistrySetValueByName(path, "Big", big.data(), big.size(), REG_BINARY), 1);
    // The 64 bytes past the 32000 the call may use are a guard zone. The stored value has 40000
    // bytes, so a copy of its full size would overwrite the 's' characters there.
    std::vector<char> buffer(32000 + 64, 's');
    std::uint32_t type = 0;
    // A value that does not fit still counts as success, so the return alone does not tell a host
    // that data was left out.
    EXPECT_EQ(WF_bRegistryQueryValueByName(path, "Big", &type, buffer.data()), 1);
    for (std::size_t i = 32000; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 's') << i;
}

// The fields of a shortcut as read from disk. When a step of the reading fails they keep these
// defaults, empty texts and icon index -1, and the comparisons in the test fail.
struct LinkContents {
    std::string path;
    std::string arguments;
    std::string directory;
    std::string icon;
    int iconIndex = -1;
};

// Creates a shell link object, loads the file through its IPersistFile interface and copies the
// fields out one by one, reusing a single text buffer.
LinkContents ReadLink(const std::string& file) {
    LinkContents contents;
    CoInitialize(nullptr);
    IShellLinkA* link = nullptr;
    IPersistFile* persist = nullptr;
    // The second call runs only if the first gave an object. Both pointers start as null, so the
    // cleanup can tell what was obtained.
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        // Widens the path byte by byte, which is right only for ASCII paths.
        std::wstring wide(file.begin(), file.end());
        if (SUCCEEDED(persist->Load(wide.c_str(), STGM_READ))) {
            char text[MAX_PATH * 2] = {};
            // SLGP_RAWPATH asks for the path as stored, with environment variables not expanded.
            link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
            contents.path = text;
            link->GetArguments(text, sizeof text);
            contents.arguments = text;
            link->GetWorkingDirectory(text, sizeof text);
            contents.directory = text;
            link->GetIconLocation(text, sizeof text, &contents.iconIndex);
            contents.icon = text;
        }
    }
    // Both interfaces are released before CoUninitialize, because COM objects must not be used
    // once the library is closed on the thread.
    if (persist) persist->Release();
    if (link) link->Release();
    CoUninitialize();
    return contents;
}

TEST(Shortcuts, WrittenAndReadBackThroughTheShellLinkInterface) {
    TempDir dir;
    const std::string folder = dir.File("Menu folder");  // made by the call
    struct Case {
        const char* commandLine;
        const char* path;
        const char* arguments;
        const char* directory;
    };
    // After a quoted program the arguments begin right behind the closing quote and keep their
    // space, " -v". After an unquoted one the separating spaces are dropped, so two spaces before
    // readme.txt leave "readme.txt". The working directory is the program's folder, and for a
    // program in the root it keeps the backslash, "C:\\".
    const Case cases[] = {
        {"\"C:\\Program Files\\Kv\\app.exe\" -v", "C:\\Program Files\\Kv\\app.exe", " -v",
         "C:\\Program Files\\Kv"},
        {"C:\\windows\\notepad.exe  readme.txt", "C:\\windows\\notepad.exe", "readme.txt",
         "C:\\windows"},
        {"C:\\setup.exe", "C:\\setup.exe", "", "C:\\"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        // Names run link1, link2, link3, so no case reads back a file written by an earlier one.
        const std::string name = "link" + std::to_string(++serial);
        ASSERT_EQ(WF_bCreeRaccourci(folder.c_str(), 0, name.c_str(), c.commandLine,
                                    "C:\\windows\\notepad.exe"),
                  1)
            << c.commandLine;
        const LinkContents link = ReadLink(folder + "\\" + name + ".lnk");
        EXPECT_STRCASEEQ(link.path.c_str(), c.path) << c.commandLine;
        EXPECT_EQ(link.arguments, c.arguments) << c.commandLine;
        EXPECT_STRCASEEQ(link.directory.c_str(), c.directory) << c.commandLine;
        EXPECT_STRCASEEQ(link.icon.c_str(), "C:\\windows\\notepad.exe");
        EXPECT_EQ(link.iconIndex, 1);
    }
}

TEST(Shortcuts, AFolderThatCannotBeMadeFails) {
    TempDir dir;
    // Two parent levels are missing here. "Menu folder" in the test above lacked only itself, and
    // that the call does create.
    const std::string folder = dir.File("no\\such\\levels");
    EXPECT_EQ(WF_bCreeRaccourci(folder.c_str(), 0, "x", "C:\\a.exe", nullptr), 0);
    EXPECT_NE(GetLastError(), 0u);
}

// Keeps the program's path up to and including the last backslash: "C:\\t\\tests.exe" with "a.dll"
// gives "C:\\t\\a.dll". Without a backslash rfind returns npos, npos + 1 wraps to 0, and only the
// name is left.
std::string BesideThisProgram(const char* name) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string text = path;
    return text.substr(0, text.rfind('\\') + 1) + name;
}

TEST(VersionStrings, TranslationFirstThenTheEnglishTable) {
    const std::string dll = BesideThisProgram(VERSIONED_DLL);
    struct Case {
        const char* item;
        std::uint32_t size;
        WfBool result;
        const char* text;
    };
    // The size counts the terminator, so 5 leaves "Soci", and a cut text is still a success. Item
    // names may have up to 50 characters: the one of 50 is found, the one of 51 is refused.
    // "OnlyInEnglish" is answered from the English table.
    const Case cases[] = {
        {"CompanyName", 64, 1, "Societe d'essai"},
        {"FileVersion", 64, 1, "1.2.3.4"},
        {"OnlyInEnglish", 64, 1, "english fallback"},
        {"CompanyName", 5, 1, "Soci"},
        {"NoSuchItem", 64, 0, ""},
        {"AnItemNameOfExactlyFiftyCharactersForTheLimit00000", 64, 1, "fifty"},
        {"AnItemNameOfExactlyFiftyOneCharactersForTheLimit000", 64, 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[64] = {};
        EXPECT_EQ(WF_bGetInfoEXE(dll.c_str(), c.item, buffer, c.size), c.result) << c.item;
        // On failure only the return value is compared, not the contents of the buffer.
        if (c.result) {
            EXPECT_STREQ(buffer, c.text) << c.item;
        }
    }
    char buffer[64];
    const std::string longItem(5000, 'i');
    EXPECT_EQ(WF_bGetInfoEXE(dll.c_str(), longItem.c_str(), buffer, sizeof buffer), 0);
    EXPECT_EQ(WF_bGetInfoEXE(BesideThisProgram("none.dll").c_str(), "CompanyName", buffer, 64), 0);
}

TEST(Services, MenuTextSize) {
    // The empty text's width starts at -1, so the 0 expected later must have been written by the
    // call.
    std::int16_t shortWidth = 0, height = 0, longWidth = 0, emptyWidth = -1;
    EXPECT_EQ(WF_bTailleMenu("File", &shortWidth, &height), 1);
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(height, 0);
    EXPECT_EQ(WF_bTailleMenu("File and much more text", &longWidth, &height), 1);
    // Widths are compared with each other and not with fixed numbers, since they depend on the
    // menu font.
    EXPECT_GT(longWidth, shortWidth);
    EXPECT_EQ(WF_bTailleMenu("", &emptyWidth, &height), 1);
    EXPECT_EQ(emptyWidth, 0);
}

}  // namespace
}  // namespace kv::fileservices::test
