// Drives a Java component library the way the host does: loads it by path, makes its module
// object with DLL_bCommande, finds the commands in the command table and calls them with a
// parameter block filled by its documented fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/HostRecords.h"
#include "platform/SharedLibrary.h"

namespace kv::javatest {

struct Outcome {
    std::int32_t status = -1;
    std::uint8_t resultType = 0;  // as the command left it
    std::int16_t word = 0;        // the type-3 result
    std::uint32_t resultSize = 0;
    std::int32_t errorNumber = 0;  // offset 39
    std::uint16_t severity = 0;    // from the error block
    std::int32_t blockNumber = 0;  // from the error block
    std::string text;              // the error block's message
};

using DllCommandeFn = std::int32_t(KV_STDCALL*)(std::int16_t, std::uintptr_t, void*);

class ComponentHarness {
public:
    // Loads the component; the library stays in the process (a VM may call into what it loaded).
    explicit ComponentHarness(const std::string& libraryPath);
    ~ComponentHarness();  // destroys the module object (request 2)
    ComponentHarness(const ComponentHarness&) = delete;
    ComponentHarness& operator=(const ComponentHarness&) = delete;

    bool Ready() const { return module_ != nullptr; }
    void SetLanguage(std::uint32_t language);
    std::int32_t Request(std::int16_t request, std::uintptr_t value, void* block);
    const _stINFO& Info() const { return info_; }
    // String resource `id` in the language, through request 17.
    std::string ResourceText(std::uint16_t id, std::uint16_t language);

    // Calls the command named `name` (French or English) with the syntax and text arguments.
    Outcome Call(const std::string& name, std::int16_t syntax, std::vector<std::string> args,
                 std::uint8_t acceptedResult = kTypeWord);
    Outcome Load(const std::string& classPath) { return Call("javaLoad", 0, {classPath}); }
    Outcome Execute(const std::string& cls) { return Call("javaExecute", 0, {cls}, kTypeNone); }
    Outcome Execute(const std::string& cls, const std::string& arg) {
        return Call("javaExecute", 1, {cls, arg}, kTypeNone);
    }

private:
    const _stCOMMAND* Find(const std::string& name) const;

    platform::SharedLibrary library_;
    DllCommandeFn commande_ = nullptr;
    _stINFO info_{};
    void* module_ = nullptr;
};

// The built component, shim and test classes.
std::string ComponentPath();
std::string ClassPath();
std::string ShimPath();

// What `body` printed on standard output, Java's included.
template <class Body>
std::string CapturedStdout(Body&& body);

}  // namespace kv::javatest

#include <gtest/gtest.h>

template <class Body>
std::string kv::javatest::CapturedStdout(Body&& body) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
