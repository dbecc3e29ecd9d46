// A minimal host for the chart component: makes the module object, fills raw parameter blocks
// by their documented fields, calls a command and reads back the result and the error block.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "ComponentAccess.h"
#include "framework/HostRecords.h"

namespace kv::chart::test {

// kind names the one field that holds the argument, and CallFunction passes the command the
// address of that field. The Arg must therefore stay in place until the command has returned.
struct Arg {
    enum Kind { Text, Int, Real, Control, Window } kind;
    std::string text;
    std::int32_t integer = 0;
    double real = 0.0;
    KvHostWord words[6] = {};  // a control or window record: handle-sized words

    static Arg T(std::string t) { return Arg{Text, std::move(t)}; }
    static Arg I(std::int32_t v) {
        Arg a{Int, {}};
        a.integer = v;
        return a;
    }
    static Arg R(double v) {
        Arg a{Real, {}};
        a.real = v;
        return a;
    }
    static Arg Ctl(KvHostWord dc, KvHostWord window) {
        Arg a{Control, {}};
        a.words[0] = dc;
        a.words[1] = window;
        return a;
    }
    static Arg Wnd(KvHostWord window) {
        Arg a{Window, {}};
        a.words[0] = window;
        return a;
    }
};

struct CallResult {
    // Stays -1 when the export was not found, which keeps a missing command apart from one that
    // answered 0 or 1.
    std::int32_t value = -1;  // what the command returned
    bool errorBlock = false;  // the error block was filled
    std::uint16_t severity = 0;
    std::int32_t number = 0;       // error number in the block
    std::int32_t errorNumber = 0;  // offset 39
    std::string message;           // the block's text
    std::uint8_t resultType = 0;
    std::int16_t word = -1;          // a type-3 result
    // Text arguments only, in argument order, so their indexes are not the argument positions when
    // other kinds stand between them.
    std::vector<std::string> texts;  // the text arguments after the call
};

// Owns one module object from construction to destruction. Copying is deleted because two hosts
// would otherwise both release the same module_. The destructor body runs before access_ is
// destroyed, so the component can still be called there.
class ChartHost {
public:
    // If the component did not load or refused to make the module, module_ stays null and Ready()
    // is false. Tests check that before the first call.
    ChartHost() {
        void* module = nullptr;
        if (access_.Loaded() && access_.Commande(1, 0, &module)) module_ = module;
    }
    ~ChartHost() {
        if (module_ != nullptr)
            access_.Commande(2, reinterpret_cast<std::uintptr_t>(module_), nullptr);
    }
    ChartHost(const ChartHost&) = delete;
    ChartHost& operator=(const ChartHost&) = delete;

    bool Ready() const { return module_ != nullptr; }
    void* Module() const { return module_; }
    const ComponentAccess& Access() const { return access_; }
    void SetLanguage(std::uintptr_t language) { access_.Commande(12, language, module_); }

    CallResult Call(const std::string& exportName, std::int16_t syntax, std::vector<Arg> args,
                    std::uint8_t acceptedResult = 0) {
        KvCommandFn fn = access_.Export(exportName);
        if (fn == nullptr) return CallResult{};
        return CallFunction(fn, syntax, std::move(args), acceptedResult);
    }

    CallResult CallFunction(KvCommandFn fn, std::int16_t syntax, std::vector<Arg> args,
                            std::uint8_t acceptedResult = 0) {
        // Arguments count from 1 and slot 0 stays null: two arguments give three slots, with the
        // first in slots[1], while argumentCount is still 2.
        std::vector<void*> slots(args.size() + 1, nullptr);
        // A deque does not move its elements when it grows at the end, so the pointers already in
        // slots stay valid. Each buffer is a writable copy with room for the text and its
        // terminator, no more.
        std::deque<std::vector<char>> texts;
        for (std::size_t i = 0; i < args.size(); ++i) {
            Arg& a = args[i];
            switch (a.kind) {
                case Arg::Text:
                    texts.emplace_back(a.text.begin(), a.text.end());
                    texts.back().push_back('\0');
                    slots[i + 1] = texts.back().data();
                    break;
                case Arg::Int:
                    slots[i + 1] = &a.integer;
                    break;
                case Arg::Real:
                    slots[i + 1] = &a.real;
                    break;
                default:
                    slots[i + 1] = a.words;
                    break;
            }
        }
        std::int16_t word = -1;
        _stKRPARAM param{};
        param.syntax = syntax;
        param.argumentCount = static_cast<std::int16_t>(args.size());
        param.arguments = slots.data();
        // Used in both directions: the accepted type goes in here and is read back into
        // result.resultType after the call.
        param.resultType = acceptedResult;
        param.result = &word;
        param.module = module_;
        param.instance = access_.Instance();
        CallResult result;
        result.value = fn(&param);
        result.resultType = param.resultType;
        result.word = word;
        result.errorNumber = param.errorNumber;
        // A non-null list marks a failed call. Number, severity and text are copied out before the
        // block goes back to the component through Commande 9.
        if (param.error.list != nullptr) {
            result.errorBlock = true;
            result.severity = param.error.severity;
            result.number = param.error.number;
            if (param.error.list[0].text) result.message = param.error.list[0].text;
            access_.Commande(9, 0, &param.error);
        }
        // Read after the call, up to the first NUL, so a text the command changed in place shows
        // here.
        for (auto& t : texts) result.texts.emplace_back(t.data());
        return result;
    }

private:
    ComponentAccess access_;
    void* module_ = nullptr;
};

}  // namespace kv::chart::test
