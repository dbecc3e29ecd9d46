// kvhost: a stand-in for the host 4GL runtime. It loads a component, makes the DLL_bCommande
// requests, resolves commands and constants by their French or English names, picks the syntax
// that fits the arguments, fills the parameter block, calls the command and prints the result
// or the error block, which it then hands back. Usable as a library by tests.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "framework/HostRecords.h"
#include "host/HostControl.h"
#include "host/Script.h"
#include "platform/SharedLibrary.h"

namespace kvhost {

class Host {
public:
    using Entry = std::int32_t(KV_STDCALL*)(std::int16_t, std::uintptr_t, void*);

    explicit Host(std::ostream& out);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads the component and makes requests 1, 3 and 4 to 6; prints why on failure.
    bool Load(const std::string& path);
    // The same for a component linked into this program: its DLL_bCommande and the instance
    // handle its parameter blocks carry.
    bool Attach(Entry entry, void* instance);
    // Request 2, then the library is unloaded.
    void Unload();

    // Request 12.
    bool SetLanguage(bool english);
    bool SetMessageFile(const std::string& utf8Path);

    // Runs one script line; false when the line itself is wrong (a failing command is not).
    bool RunLine(const std::string& line);
    // Runs every line; gives the number of wrong lines. Stops at nothing.
    int RunScript(std::istream& in);

    int CommandFailures() const { return failures_; }
    const std::string& Title() const { return title_; }
    const std::string& Description() const { return description_; }
    const std::string& HelpFile() const { return helpFile_; }
    // The component's module object (request 1), null when none is loaded.
    void* Module() const { return module_; }
    // The host's picture control that control references name (made at the first use).
    HostControl& Control();

private:
    struct Command {
        std::string french;
        std::string english;
        std::vector<_stSYNTAX> syntaxes;
        KvCommandFn function;
    };
    struct Constant {
        std::string french;
        std::string english;
        std::int32_t value;
    };

    bool Start();  // requests 1 and 3 to 6 once the entry is known
    bool ReadTables();
    std::string RequestText(std::int16_t request);
    bool RunStatement(const Statement& statement);
    std::ostream& Problem();  // starts a message about the current line
    bool RunDirective(const Statement& statement, bool& handled);
    bool RunScreenStatement(const Statement& statement, bool& handled);
    std::uintptr_t WindowNamed(const std::string& title) const;
    bool ConstantValues(const Statement& statement, std::vector<std::int32_t>& words);
    bool CallCommand(const Command& command, const Statement& statement);
    const Command* FindCommand(const std::string& name) const;
    const Constant* FindConstant(const std::string& name) const;
    int FitSyntax(const Command& command, const std::vector<Token>& arguments) const;
    void PrintResult(const std::string& name, const _stKRPARAM& param, std::uint8_t declared);
    void PrintError(const std::string& name, _stKRPARAM& param);
    void LoadString(std::int64_t id);

    std::ostream& out_;
    kv::platform::SharedLibrary library_;
    Entry entry_ = nullptr;
    void* instance_ = nullptr;
    void* module_ = nullptr;
    std::unique_ptr<HostControl> control_;
    bool english_ = false;
    int failures_ = 0;
    std::size_t line_ = 0;  // the script line being run; 0 for a single line
    std::vector<Command> commands_;
    std::vector<Constant> constants_;
    std::string title_, description_, helpFile_;
};

}  // namespace kvhost
