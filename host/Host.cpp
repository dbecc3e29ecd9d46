/*
 * Drives a component through its single entry function and runs script lines against it. Load or
 * Attach sets the entry, Start obtains the module object, the texts and the command and constant
 * tables, and Unload gives the module back before the library closes. A parsed line is tried as a
 * host statement, then as a screen statement, then as a component command. For a command the host
 * resolves constants, picks a syntax, builds a parameter block over its own storage, calls the
 * function and prints the result or the error.
 */
#include "host/Host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <istream>
#include <ostream>

#include "host/Codepage.h"
#include "host/EventLoop.h"
#include "host/HostScreen.h"

namespace kvhost {
namespace {

// This size also serves LoadString, which passes it in a 16-bit field, so it must stay below
// 65536.
constexpr std::uint32_t kResultCapacity = 1024;
// The picture control's size until a script asks for another one ("control" statement).
constexpr int kControlWidth = 400;
constexpr int kControlHeight = 300;

// What fills a control reference: words 1 and 2 of the record.
struct ControlWords {
    KvHostWord deviceContext = 0;
    KvHostWord window = 0;
};

// Value storage for one call: the slots point into it, so it never moves once filled.
class CallArguments {
public:
    // The caller must have matched the tokens to the syntax first: there is one argument type and
    // one entry of wordValues for each token. Slots and flags get one entry more than the tokens,
    // because the component counts arguments from 1 and slot 0 stays null.
    CallArguments(const std::vector<Token>& tokens, const _stSYNTAX& syntax,
                  const std::vector<std::int32_t>& wordValues, ControlWords control)
        : values_(tokens.size()),
          slots_(tokens.size() + 1, nullptr),
          flags_(tokens.size() + 1, 0),
          result_(kResultCapacity, 0),
          resultType_(syntax.resultType) {
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            Fill(values_[i], tokens[i], syntax.arguments[i].type, wordValues[i], control);
            // The address is taken after Fill, since assigning the text may move its characters. A
            // short string may keep them inside the Value itself, so moving the Value would also
            // leave this slot stale.
            slots_[i + 1] = Address(values_[i], syntax.arguments[i].type);
        }
    }
    // The parameter block of the call; it points into this object.
    _stKRPARAM Block(int syntax, void* module, KvInstance instance) {
        // Fields not set below stay zero. PrintError relies on this: a null error list means that
        // the command filled no error block.
        _stKRPARAM param{};
        // The command is told the zero-based position of the syntax in its table, as found by
        // FitSyntax.
        param.syntax = static_cast<std::int16_t>(syntax);
        param.argumentCount = static_cast<std::int16_t>(values_.size());
        param.arguments = slots_.data();
        param.resultType = resultType_;
        param.result = result_.data();
        // The capacity is the whole buffer, including room for a text's terminating 0.
        param.capacity = kResultCapacity;
        param.flags = flags_.data();
        param.module = module;
        param.instance = instance;
        return param;
    }

private:
    struct Value {
        std::string text;
        std::int32_t integer = 0;
        double real = 0.0;
        // A control record (words 1 and 2: device context and window), or a window record (word 1)
        KvHostWord control[6] = {};
    };

    static void Fill(Value& value, const Token& token, std::uint8_t type, std::int32_t word,
                     ControlWords control) {
        if (token.kind == Token::Text) value.text = Utf8ToCp1252(token.text);
        // A word stands for the value of its constant, looked up earlier by ConstantValues.
        const std::int64_t integer = token.kind == Token::Word ? word : token.integer;
        value.integer = static_cast<std::int32_t>(integer);
        // An integer token also fills the real, so 3 reaches a real slot as 3.0.
        value.real = token.kind == Token::Real ? token.real : static_cast<double>(integer);
        if (type == kTypeControl) {
            // The script's own number for a control argument is not used in the record; the host's
            // picture control is what the command receives.
            value.control[0] = control.deviceContext;
            value.control[1] = control.window;
        } else if (type == kTypeWindow) {
            // For a window argument the number in the script is itself the window word.
            value.control[0] = static_cast<KvHostWord>(integer);
        }
    }

    static void* Address(Value& value, std::uint8_t type) {
        switch (type) {
            case kTypeText:
            case kTypeName:
                return value.text.data();
            case kTypeReal:
                return &value.real;
            case kTypeControl:
            case kTypeWindow:
                return value.control;
            default:
                // Every integer slot is 32 bits wide, also for kTypeInt. This agrees with
                // ArgInt16, which reads 32 bits and keeps the low 16.
                return &value.integer;
        }
    }

    std::vector<Value> values_;
    std::vector<void*> slots_;
    std::vector<char> flags_;  // 0: the command may change the argument
    std::vector<char> result_;
    std::uint8_t resultType_;
};

// CallCommand asks this first, so a call without a control argument does not create the picture
// control.
bool TakesControl(const _stSYNTAX& syntax) {
    for (std::uint8_t i = 0; i < syntax.argumentCount; ++i) {
        if (syntax.arguments[i].type == kTypeControl) return true;
    }
    return false;
}

bool IsInteger(const Token& token) {
    return token.kind == Token::Integer || token.kind == Token::Word;
}

// exact: the token is of the slot's own kind; otherwise an integer may also fill a real.
bool Fits(const Token& token, std::uint8_t type, bool exact) {
    switch (type) {
        case kTypeText:
        case kTypeName:
            return token.kind == Token::Text;
        case kTypeReal:
            // Only this case depends on the exact flag; the other types answer the same in both
            // passes of FitSyntax.
            return token.kind == Token::Real || (!exact && IsInteger(token));
        case kTypeInt:
        case kTypeInt32:
        case kTypeControl:
        case kTypeWindow:
            return IsInteger(token);
        default:
            // A syntax with an argument type not listed above matches no token, so it cannot be
            // called from a script.
            return false;
    }
}

std::string Quoted(const std::string& cp1252) {
    return "\"" + Cp1252ToUtf8(cp1252) + "\"";
}

std::string ResultText(const _stKRPARAM& param) {
    const auto* bytes = static_cast<const unsigned char*>(param.result);
    const std::uint32_t size = param.resultSize;
    // The size comes from the component, so it is capped at 1023 before it is used to read the
    // 1024-byte buffer.
    const std::uint32_t written = std::min(size, kResultCapacity - 1);
    // The argument supplies only the type to read. Its bytes are then overwritten from the buffer,
    // which need not be aligned for that type.
    auto read = [&](auto value) {
        std::memcpy(&value, bytes, sizeof value);
        return std::to_string(value);
    };
    // This is the type the command stored, which may differ from the declared one when the syntax
    // declared 9 or 10.
    switch (param.resultType) {
        case 1:
        case 3:
            return read(std::int16_t{});
        case 2:
        case 5:
        case 7:
        case 11:
            return read(std::int32_t{});
        case 4:
            return read(std::uint64_t{});
        case 6: {
            return Quoted(std::string(reinterpret_cast<const char*>(bytes), written));
        }
        // Types without a reading of their own, such as the ten-byte result, are shown as two hex
        // digits per byte in memory order: 0x0A gives "0a".
        default: {
            std::string hex;
            for (std::uint32_t i = 0; i < written; ++i) {
                static const char digits[] = "0123456789abcdef";
                hex += digits[bytes[i] >> 4];
                hex += digits[bytes[i] & 15];
            }
            return hex;
        }
    }
}

}  // namespace

Host::Host(std::ostream& out) : out_(out) {}

Host::~Host() {
    Unload();
}

bool Host::Load(const std::string& path) {
    // The earlier component goes first, so a failed load leaves none in place.
    Unload();
    std::string error;
    library_ = kv::platform::SharedLibrary::OpenFile(path, &error);
    if (!library_) {
        out_ << "kvhost: cannot load " << path << ": " << error << "\n";
        return false;
    }
    entry_ = reinterpret_cast<Entry>(library_.Symbol("DLL_bCommande"));
    if (entry_ == nullptr) {
        out_ << "kvhost: " << path << " has no DLL_bCommande\n";
        // The entry is null here, so no module exists and closing the library is all there is to
        // undo.
        library_.Close();
        return false;
    }
    instance_ = library_.Instance();
    return Start();
}

// The library object stays closed on this path: the code behind the entry belongs to the caller
// and must outlast the host's use of it.
bool Host::Attach(Entry entry, void* instance) {
    Unload();
    entry_ = entry;
    instance_ = instance;
    return entry_ != nullptr && Start();
}

bool Host::Start() {
    // Request 1 makes the module object. A component may answer 1 and still store null
    // (ShortMemory::StoreNull); the tables are then read as usual, but SetLanguage and
    // SetMessageFile return false.
    if (entry_(1, 0, &module_) == 0) {
        out_ << "kvhost: the component refused to create its module object\n";
        Unload();
        return false;
    }
    // These texts are fetched once, in the language set at this moment. A later SetLanguage does
    // not fetch them again.
    title_ = RequestText(4);
    description_ = RequestText(5);
    helpFile_ = RequestText(6);
    return ReadTables();
}

void Host::Unload() {
    // Request 2 ends the module object and runs the component's code, so it must come before the
    // library closes. Clearing the entry afterwards makes a second Unload harmless, as when Load
    // is followed by the destructor.
    if (entry_ != nullptr) entry_(2, reinterpret_cast<std::uintptr_t>(module_), nullptr);
    entry_ = nullptr;
    module_ = nullptr;
    // The stored commands hold function pointers into the library, so they are dropped before it
    // closes.
    commands_.clear();
    constants_.clear();
    // The component has let go of the control; it goes before the component's code does.
    control_.reset();
    library_.Close();
    instance_ = nullptr;
}

HostControl& Host::Control() {
    // The control is made on first use and then shared by the "control" statement and the commands
    // that take one.
    if (control_ == nullptr) control_ = std::make_unique<HostControl>();
    return *control_;
}

std::string Host::RequestText(std::int16_t request) {
    const char* text = nullptr;
    // The component only lends its text; the conversion makes the host's own copy. A refused
    // request and a null text both read as empty.
    if (entry_(request, english_ ? 1 : 0, &text) == 0 || text == nullptr) return {};
    return Cp1252ToUtf8(text);
}

bool Host::ReadTables() {
    // Room past the documented fields, which the component does not touch.
    unsigned char raw[256] = {};
    auto* info = reinterpret_cast<_stINFO*>(raw);
    // The zeroed record lets a field that the component leaves alone read as 0 or null. Without a
    // command table there is nothing to call, so that counts as a failure.
    if (entry_(3, 0, info) == 0 || info->commands == nullptr) {
        out_ << "kvhost: the component gave no command table\n";
        return false;
    }
    const _stCOMMAND* commands = info->commands;
    for (std::uint16_t i = 0; i < info->commandCount; ++i) {
        const _stCOMMAND& record = commands[i];
        const _stSYNTAX* first = record.syntaxes;
        commands_.push_back({record.nameFrench, record.nameEnglish,
                             std::vector<_stSYNTAX>(first, first + record.syntaxCount),
                             record.function});
    }
    const _stCONSTANT* constants = info->constants;
    // A component that does not report constants leaves this pointer null, and the host's list
    // stays empty.
    for (std::uint16_t i = 0; constants != nullptr && i < info->constantCount; ++i) {
        constants_.push_back(
            {constants[i].nameFrench, constants[i].nameEnglish, constants[i].value});
    }
    return true;
}

bool Host::SetLanguage(bool english) {
    // The choice is kept even when there is no module object, because later text and string
    // requests pass it along.
    english_ = english;
    return module_ != nullptr && entry_(12, english ? 1 : 0, module_) != 0;
}

bool Host::SetMessageFile(const std::string& utf8Path) {
    if (module_ == nullptr) return false;
    // The converted path needs a name of its own: the component receives its address, which must
    // stay valid until the call returns.
    const std::string path = Utf8ToCp1252(utf8Path);
    // Values 0 and 1 mean a language; any other value is the address of the path.
    return entry_(12, reinterpret_cast<std::uintptr_t>(path.c_str()), module_) != 0;
}

// Counts the lines that could not be parsed or run. A command that ran and reported an error is
// not among them; PrintError counts it in failures_.
int Host::RunScript(std::istream& in) {
    int wrong = 0;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        Statement statement;
        std::string error;
        line_ = number;
        if (!ParseLine(line, statement, error)) {
            Problem() << error << "\n";
            ++wrong;
        } else if (!statement.name.empty() && !RunStatement(statement)) {
            ++wrong;
        }
        // A command may write to the process's own output (a Java main does): keep the order.
        out_.flush();
    }
    return wrong;
}

bool Host::RunLine(const std::string& line) {
    Statement statement;
    std::string error;
    // Line number 0 makes Problem leave out the "line N:" prefix.
    line_ = 0;
    if (!ParseLine(line, statement, error)) {
        Problem() << error << "\n";
        return false;
    }
    return statement.name.empty() || RunStatement(statement);
}

std::ostream& Host::Problem() {
    if (line_ != 0) out_ << "line " << line_ << ": ";
    return out_;
}

bool Host::RunStatement(const Statement& statement) {
    if (entry_ == nullptr) {
        Problem() << "no component loaded\n";
        return false;
    }
    bool handled = false;
    // The host's statements win over a component command of the same name, but only when their
    // arguments match too. Otherwise handled stays false and the name is looked up in the
    // component.
    bool ok = RunDirective(statement, handled);
    if (!handled) ok = RunScreenStatement(statement, handled);
    if (handled) return ok;
    const Command* command = FindCommand(Utf8ToCp1252(statement.name));
    if (command == nullptr) {
        Problem() << "unknown command " << statement.name << "\n";
        return false;
    }
    return CallCommand(*command, statement);
}

// The host's own statements: language, messagefile, string, wait, control.
bool Host::RunDirective(const Statement& statement, bool& handled) {
    const auto& args = statement.arguments;
    handled = true;
    if (statement.name == "language" && args.size() == 1) {
        const std::string& word = args[0].text;
        // Every other word or number selects French, the rule LanguageOf follows as well.
        const bool english =
            word == "english" || word == "en" || (IsInteger(args[0]) && args[0].integer == 1);
        return SetLanguage(english);
    }
    if (statement.name == "messagefile" && args.size() == 1 && args[0].kind == Token::Text) {
        return SetMessageFile(args[0].text);
    }
    if (statement.name == "string" && args.size() == 1 && args[0].kind == Token::Integer) {
        LoadString(args[0].integer);
        return true;
    }
    // The upper limit is ten minutes. A value outside the range is not handled here and goes on to
    // the command lookup.
    if (statement.name == "wait" && args.size() == 1 && args[0].kind == Token::Integer &&
        args[0].integer >= 0 && args[0].integer <= 600000) {
        RunEventsFor(static_cast<int>(args[0].integer));
        return true;
    }
    if (statement.name == "control" && args.size() == 2 && IsInteger(args[0]) &&
        IsInteger(args[1]) && args[0].integer > 0 && args[0].integer <= 4096 &&
        args[1].integer > 0 && args[1].integer <= 4096) {
        // A control that cannot be shown is reported, but the line does not count as wrong.
        if (!Control().Show(static_cast<int>(args[0].integer), static_cast<int>(args[1].integer)))
            Problem() << "control: no window for a picture control here\n";
        return true;
    }
    handled = false;
    return false;
}

// The statements that look at the screen: capture, replay, menu.
bool Host::RunScreenStatement(const Statement& statement, bool& handled) {
    const auto& args = statement.arguments;
    // This checks both the index and the kind, and must hold before cp1252 is used on the same
    // index, which checks neither.
    auto text = [&](std::size_t i) { return i < args.size() && args[i].kind == Token::Text; };
    auto cp1252 = [&](std::size_t i) { return Utf8ToCp1252(args[i].text); };
    std::string error;
    bool ok = false;
    handled = true;
    if (statement.name == "capture" && args.size() == 2 && text(0) && text(1)) {
        ok = CaptureToBmp(WindowNamed(args[0].text), cp1252(1), error);
    } else if (statement.name == "replay" && args.size() == 2 && text(0) && text(1)) {
        ok = ReplayToBmp(cp1252(0), cp1252(1), error);
    } else if (statement.name == "menu" && (args.size() == 2 || args.size() == 3) && text(0) &&
               IsInteger(args[1]) && (args.size() == 2 || text(2))) {
        // Without a third argument the file name is passed as empty.
        const std::string fileName = args.size() == 3 ? cp1252(2) : std::string();
        ok = ChooseMenuCommand(WindowNamed(args[0].text), static_cast<int>(args[1].integer),
                               fileName, error);
    } else {
        handled = false;
        return false;
    }
    if (!ok) Problem() << statement.name << ": " << error << "\n";
    return ok;
}

// "kvhost" names the host's own picture control; any other title a top-level window.
std::uintptr_t Host::WindowNamed(const std::string& title) const {
    // The comparison is exact, including case. While the control has no window, the title is
    // searched for like any other.
    if (title == "kvhost" && control_ != nullptr && control_->WindowWord() != 0)
        return control_->WindowWord();
    return FindTopWindow(Utf8ToCp1252(title));
}

void Host::LoadString(std::int64_t id) {
    char buffer[kResultCapacity] = {};
    _stTEXTREQ request{static_cast<std::uint16_t>(id), static_cast<std::uint16_t>(english_ ? 1 : 0),
                       static_cast<std::uint16_t>(sizeof buffer), buffer, 0};
    // Request 17 takes the library's instance, not the module object. Success is read from the
    // record's result field, and the entry's own answer is not used.
    entry_(17, reinterpret_cast<std::uintptr_t>(instance_), &request);
    out_ << "string " << id << ": ";
    if (request.result) {
        out_ << Quoted(buffer) << "\n";
    } else {
        out_ << "none\n";
    }
}

const Host::Command* Host::FindCommand(const std::string& name) const {
    for (const Command& command : commands_) {
        // Both names match whatever language is set, and the first match in table order wins.
        if (SameName(name, command.french) || SameName(name, command.english)) return &command;
    }
    return nullptr;
}

const Host::Constant* Host::FindConstant(const std::string& name) const {
    for (const Constant& constant : constants_) {
        if (SameName(name, constant.french) || SameName(name, constant.english)) return &constant;
    }
    return nullptr;
}

int Host::FitSyntax(const Command& command, const std::vector<Token>& arguments) const {
    // The exact pass covers every syntax before an integer may fill a real. With a real syntax
    // listed before an integer one, the argument 3 still picks the integer one; with only the real
    // syntax, the second pass takes it.
    for (bool exact : {true, false}) {
        for (std::size_t s = 0; s < command.syntaxes.size(); ++s) {
            const _stSYNTAX& syntax = command.syntaxes[s];
            if (syntax.argumentCount != arguments.size()) continue;
            bool fits = true;
            for (std::size_t i = 0; fits && i < arguments.size(); ++i) {
                fits = Fits(arguments[i], syntax.arguments[i].type, exact);
            }
            if (fits) return static_cast<int>(s);
        }
    }
    return -1;
}

bool Host::ConstantValues(const Statement& statement, std::vector<std::int32_t>& words) {
    for (const Token& token : statement.arguments) {
        const Constant* constant =
            token.kind == Token::Word ? FindConstant(Utf8ToCp1252(token.text)) : nullptr;
        if (token.kind == Token::Word && constant == nullptr) {
            Problem() << statement.name << ": unknown constant " << token.text << "\n";
            return false;
        }
        // Each token adds one entry, 0 when it is not a word, so that values and tokens share
        // their indexes. The list must be empty on entry.
        words.push_back(constant ? constant->value : 0);
    }
    return true;
}

bool Host::CallCommand(const Command& command, const Statement& statement) {
    std::vector<std::int32_t> words;
    if (!ConstantValues(statement, words)) return false;
    const int syntax = FitSyntax(command, statement.arguments);
    if (syntax < 0 || command.function == nullptr) {
        Problem() << statement.name << ": no syntax takes these " << statement.arguments.size()
                  << " arguments\n";
        return false;
    }
    const _stSYNTAX& chosen = command.syntaxes[syntax];
    ControlWords control;
    if (TakesControl(chosen)) {
        HostControl& picture = Control();
        // A size set by an earlier "control" statement is kept; the default applies only while
        // there is no window.
        if (picture.WindowWord() == 0) picture.Show(kControlWidth, kControlHeight);
        control = {picture.DeviceContextWord(), picture.WindowWord()};
    }
    // The parameter block points into this object, so it must live until the result or the error
    // has been printed.
    CallArguments arguments(statement.arguments, chosen, words, control);
    _stKRPARAM param = arguments.Block(syntax, module_, instance_);
    if (command.function(&param) != 0) {
        // The declared type is passed along separately because the command may have replaced the
        // one in the block.
        PrintResult(statement.name, param, chosen.resultType);
    } else {
        PrintError(statement.name, param);
    }
    // The line ran, so it counts as right even when the command failed.
    return true;
}

void Host::PrintResult(const std::string& name, const _stKRPARAM& param, std::uint8_t declared) {
    out_ << "ok " << name;
    // A command that declares no result, or leaves the size at 0, prints only its name.
    if (declared != kTypeNone && param.resultSize > 0) out_ << " = " << ResultText(param);
    out_ << "\n";
}

void Host::PrintError(const std::string& name, _stKRPARAM& param) {
    ++failures_;
    const _stERRBLOCK& block = param.error;
    if (block.list == nullptr) {
        out_ << "failed " << name << " (no error block)\n";
        // Without a list there is nothing to hand back, so request 9 is not sent.
        return;
    }
    // Only the first text of the list is printed. It is read before request 9, after which the
    // block is the component's again.
    const char* text = block.count > 0 ? block.list[0].text : nullptr;
    out_ << "error " << name << ": severity " << block.severity << ", number " << block.number
         << ", " << Quoted(text ? text : "") << "\n";
    entry_(9, 0, &param.error);  // the block goes back to the component that made it
}

}  // namespace kvhost
