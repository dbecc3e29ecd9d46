// A JVM library that records the current invocation record it receives, so javai's translation
// can be checked on Windows, where no JVM runs under the tests.
#include <string>

#include "JavaiDouble.h"
#include "KvJni.h"

using namespace kv::jni;

namespace {
std::string gLog;
void* gFakeTable[8] = {};
JavaVM gVm{gFakeTable};
JniEnv gEnv{gFakeTable};
}  // namespace

extern "C" {

const char* KV_DOUBLE_CALL FakeJvmLog() {
    return gLog.c_str();
}

jint KV_STDCALL JNI_CreateJavaVM(JavaVM** vm, void** env, void* args) {
    auto* record = static_cast<JavaVMInitArgs*>(args);
    gLog += "version=" + std::to_string(record->version) +
            " ignoreUnrecognized=" + std::to_string(record->ignoreUnrecognized) + "\n";
    for (jint i = 0; i < record->nOptions; ++i) {
        gLog += std::string(record->options[i].optionString) + "\n";
    }
    *vm = &gVm;
    *env = &gEnv;
    return kOk;
}
}
