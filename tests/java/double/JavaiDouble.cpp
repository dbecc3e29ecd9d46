// A Java runtime that records what the component asks of it, in place of javai.dll, so the
// component's side of the JNI conversation can be checked where no JVM runs.
#include "JavaiDouble.h"

#include <cstdarg>
#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "KvJni.h"

using namespace kv::jni;

namespace {

std::string gLog;
std::map<std::string, std::int32_t> gBehaviour;
// Adding at the end of a deque leaves existing elements where they are, which these address
// handles rely on; a vector could move them. Nothing removes entries, not even a reset, so older
// handles stay readable.
std::deque<std::string> gStrings;  // a jstring is the address of one of these
// Holds a single element whatever length was asked for; length and index appear only in the log.
struct FakeArray {
    jobject element;
};
std::deque<FakeArray> gArrays;
// Stands for the VM's pending exception: raised by Fail and by the "throw" behaviour, lowered by
// ExceptionClear or a reset.
bool gPending = false;

// The count test keeps a mere question from inserting an entry; a behaviour that was not set reads
// as 0.
int Behaviour(const char* what) {
    return gBehaviour.count(what) != 0 ? gBehaviour[what] : 0;
}
void Log(const std::string& line) {
    gLog += line + "\n";
}
// Makes handles that are only compared and passed on, such as 0x1002 for the String class. They
// point at nothing and must never be dereferenced.
jobject Token(int n) {
    return reinterpret_cast<jobject>(static_cast<std::uintptr_t>(0x1000 + n));
}
// Fails the way JNI does, with a null result and an exception left pending.
jobject Fail() {
    gPending = true;
    return nullptr;
}

// Finds what a handle means by comparing addresses, so an unknown one is never read and gives "?".
// Arrays recurse into their element: one holding the string a gives array['a'], one without a
// value gives array[null].
std::string TextOf(jobject object) {
    if (object == nullptr) return "null";
    for (const std::string& s : gStrings) {
        if (reinterpret_cast<jobject>(const_cast<std::string*>(&s)) == object) return "'" + s + "'";
    }
    for (const FakeArray& a : gArrays) {
        if (reinterpret_cast<jobject>(const_cast<FakeArray*>(&a)) == object) {
            return "array[" + TextOf(a.element) + "]";
        }
    }
    return "?";
}

jclass KV_STDCALL FindClass(JniEnv*, const char* name) {
    Log(std::string("FindClass ") + name);
    bool isString = std::strcmp(name, "java/lang/String") == 0;
    // String answers to "noString" alone and other names to "noClass", so a test can let the main
    // class load and still fail at the argument array.
    if (isString ? Behaviour("noString") : Behaviour("noClass")) return Fail();
    return Token(isString ? 2 : 1);
}
jthrowable KV_STDCALL ExceptionOccurred(JniEnv*) {
    return gPending ? Token(9) : nullptr;
}
void KV_STDCALL ExceptionDescribe(JniEnv*) {
    Log("ExceptionDescribe");
}
// Only this call ends the pending state; asking through ExceptionOccurred leaves it as it is.
void KV_STDCALL ExceptionClear(JniEnv*) {
    Log("ExceptionClear");
    gPending = false;
}
jint KV_STDCALL PushLocalFrame(JniEnv*, jint capacity) {
    Log("PushLocalFrame " + std::to_string(capacity));
    return kOk;
}
jobject KV_STDCALL PopLocalFrame(JniEnv*, jobject) {
    Log("PopLocalFrame");
    return nullptr;
}
jmethodID KV_STDCALL GetStaticMethodID(JniEnv*, jclass, const char* name, const char* sig) {
    Log(std::string("GetStaticMethodID ") + name + " " + sig);
    if (Behaviour("noMain")) return reinterpret_cast<jmethodID>(Fail());
    return reinterpret_cast<jmethodID>(Token(3));
}
// Variadic, hence the C calling convention; main's one argument is the array (or null).
void CallStaticVoidMethod(JniEnv*, jclass, jmethodID method, ...) {
    va_list args;
    va_start(args, method);
    // Reads exactly one pointer, so a caller must pass the array argument even when it is null.
    jobject argument = va_arg(args, jobject);
    va_end(args);
    Log("CallStaticVoidMethod " + TextOf(argument));
    // The call returns nothing, so the caller can learn of the exception only by asking
    // ExceptionOccurred.
    if (Behaviour("throw")) gPending = true;
}
jstring KV_STDCALL NewStringUTF(JniEnv*, const char* text) {
    gStrings.emplace_back(text);
    Log("NewStringUTF '" + gStrings.back() + "'");
    return reinterpret_cast<jstring>(&gStrings.back());
}
jobjectArray KV_STDCALL NewObjectArray(JniEnv*, jsize length, jclass, jobject init) {
    gArrays.push_back({init});
    Log("NewObjectArray " + std::to_string(length) + " " + TextOf(init));
    return reinterpret_cast<jobjectArray>(&gArrays.back());
}
void KV_STDCALL SetObjectArrayElement(JniEnv*, jobjectArray array, jsize index, jobject value) {
    Log("SetObjectArrayElement " + std::to_string(index) + " " + TextOf(value));
    // Overwrites the one element whatever the index, so a later TextOf shows the last value set.
    reinterpret_cast<FakeArray*>(array)->element = value;
}

// Slots that the constructor does not set stay null, so a call through one of them crashes instead
// of passing unnoticed. The records point into this same object, so a copy would still refer to
// the original's tables.
struct Tables {
    void* env[kJniTableSize] = {};
    JniEnv envRecord{env};
    void* vm[8] = {};
    JavaVM vmRecord{vm};
    Tables() {
        Set(JniSlot::FindClass, FindClass);
        Set(JniSlot::ExceptionOccurred, ExceptionOccurred);
        Set(JniSlot::ExceptionDescribe, ExceptionDescribe);
        Set(JniSlot::ExceptionClear, ExceptionClear);
        Set(JniSlot::PushLocalFrame, PushLocalFrame);
        Set(JniSlot::PopLocalFrame, PopLocalFrame);
        Set(JniSlot::GetStaticMethodID, GetStaticMethodID);
        Set(JniSlot::CallStaticVoidMethod, CallStaticVoidMethod);
        Set(JniSlot::NewStringUTF, NewStringUTF);
        Set(JniSlot::NewObjectArray, NewObjectArray);
        Set(JniSlot::SetObjectArrayElement, SetObjectArrayElement);
    }
    // The cast drops the function's type, so its signature and calling convention must match what
    // the caller expects of that slot.
    template <class Fn>
    void Set(JniSlot slot, Fn fn) {
        env[static_cast<int>(slot)] = reinterpret_cast<void*>(fn);
    }
};
Tables gTables;

}  // namespace

extern "C" {

// The pointer leads into the live log; a later logged call or a reset can change or invalidate it,
// so compare or copy it at once.
const char* KV_DOUBLE_CALL DoubleLog() {
    return gLog.c_str();
}

void KV_DOUBLE_CALL DoubleSet(const char* what, std::int32_t value) {
    // "reset" is a command, not a behaviour name. It leaves the stored strings and arrays alone.
    if (std::strcmp(what, "reset") == 0) {
        gLog.clear();
        gBehaviour.clear();
        gPending = false;
        return;
    }
    gBehaviour[what] = value;
}

#if !defined(KV_DOUBLE_NO_DEFAULTS)
jint KV_STDCALL JNI_GetDefaultJavaVMInitArgs(void* args) {
    auto* record = static_cast<JDK1_1InitArgs*>(args);
    Log("GetDefault version=" + std::to_string(record->version));
    // Static because the record keeps the pointer after the return. If the component sets no class
    // path of its own, this text turns up in the Create line.
    static char defaultPath[] = "default-path";
    record->classpath = defaultPath;
    return Behaviour("defaults");
}
#endif

#if !defined(KV_DOUBLE_NO_CREATE)
jint KV_STDCALL JNI_CreateJavaVM(JavaVM** vm, void** env, void* args) {
    auto* record = static_cast<JDK1_1InitArgs*>(args);
    Log("Create version=" + std::to_string(record->version) + " classpath='" +
        (record->classpath ? record->classpath : "(null)") + "'");
    // Only negative values count as failure; zero or above goes on to success. A failed call is
    // already in the log and leaves both out pointers untouched.
    if (Behaviour("create") < 0) return Behaviour("create");
    *vm = &gTables.vmRecord;
    *env = &gTables.envRecord;
    return kOk;
}
#endif
}
