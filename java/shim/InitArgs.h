// The javai shim's two jobs that need no JVM: the JNI 1.1 defaults, and the translation of a 1.1
// start-up record into the option list of the current invocation interface.
#pragma once

#include <string>
#include <vector>

#include "KvJni.h"

namespace kv::javai {

// Fills `args` with the defaults; its version must be JNI 1.1. The default class path is the
// CLASSPATH environment variable, else "."; it stays valid for the process.
jni::jint FillDefaults(jni::JDK1_1InitArgs& args);

// The translated options; their texts live as long as the object.
class VmOptions {
public:
    explicit VmOptions(const jni::JDK1_1InitArgs& args);
    VmOptions(const VmOptions&) = delete;
    VmOptions& operator=(const VmOptions&) = delete;

    // The record refers to this object's storage.
    jni::JavaVMInitArgs Record();
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    void Add(std::string text, void* extraInfo = nullptr);
    void AddSize(const char* prefix, jni::jint bytes);
    void AddHooks(const jni::JDK1_1InitArgs& args);

    std::vector<std::string> texts_;
    std::vector<void*> extraInfo_;
    std::vector<jni::JavaVMOption> options_;
};

}  // namespace kv::javai
