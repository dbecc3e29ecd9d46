#include "InitArgs.h"

#include <cstdlib>

namespace kv::javai {

using jni::jint;

jint FillDefaults(jni::JDK1_1InitArgs& args) {
    if (args.version != jni::kVersion1_1) {
        return jni::kVersionError;
    }
    static std::string defaultClassPath = [] {
        const char* fromEnvironment = std::getenv("CLASSPATH");
        return std::string(fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment
                                                                                  : ".");
    }();
    args = jni::JDK1_1InitArgs{};
    args.version = jni::kVersion1_1;
    // Sizes of 0 leave the choice to the JVM: a 1.1-era figure (16 MB of heap) would cripple it.
    args.verifyMode = 1;
    args.classpath = defaultClassPath.data();
    args.enableClassGC = 1;
    return jni::kOk;
}

VmOptions::VmOptions(const jni::JDK1_1InitArgs& args) {
    if (args.classpath != nullptr) {
        // The 1.1 class path is the whole class path: it replaces the JVM's default, not adds to
        // it.
        Add(std::string("-Djava.class.path=") + args.classpath);
    }
    for (char** property = args.properties; property != nullptr && *property != nullptr;
         ++property) {
        Add(std::string("-D") + *property);
    }
    AddSize("-Xms", args.minHeapSize);
    AddSize("-Xmx", args.maxHeapSize);
    AddSize("-Xss", args.nativeStackSize);
    if (args.enableClassGC == 0) {
        Add("-Xnoclassgc");
    }
    if (args.enableVerboseGC != 0) {
        Add("-verbose:gc");
    }
    if (args.verbose != 0) {
        Add("-verbose:class");
    }
    AddHooks(args);
}

void VmOptions::AddSize(const char* prefix, jint bytes) {
    if (bytes > 0) {
        Add(prefix + std::to_string(bytes));
    }
}

void VmOptions::AddHooks(const jni::JDK1_1InitArgs& args) {
    // The current interface passes the hooks as options whose extra information is the function.
    if (args.vfprintf != nullptr) {
        Add("vfprintf", reinterpret_cast<void*>(args.vfprintf));
    }
    if (args.exit != nullptr) {
        Add("exit", reinterpret_cast<void*>(args.exit));
    }
    if (args.abort != nullptr) {
        Add("abort", reinterpret_cast<void*>(args.abort));
    }
}

void VmOptions::Add(std::string text, void* extraInfo) {
    texts_.push_back(std::move(text));
    extraInfo_.push_back(extraInfo);
}

jni::JavaVMInitArgs VmOptions::Record() {
    options_.clear();
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        options_.push_back({texts_[i].data(), extraInfo_[i]});
    }
    jni::JavaVMInitArgs record{};
    record.version = jni::kVersion1_2;
    record.nOptions = static_cast<jint>(options_.size());
    record.options = options_.data();
    record.ignoreUnrecognized = 0;
    return record;
}

}  // namespace kv::javai
