// The part of the Java Native Interface that the bridge and the javai shim use, declared from the
// documented field lists and function-table indices: the JNI 1.1 start-up record that callers hand
// to javai, the current invocation record that javai hands to the real JVM, and typed access to the
// environment's function table by index.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/Export.h"

namespace kv::jni {

using jint = std::int32_t;
using jboolean = std::uint8_t;
using jsize = jint;

// References are opaque to native code; only their identity matters.
struct JObjectTag;
using jobject = JObjectTag*;
using jclass = jobject;
using jstring = jobject;
using jthrowable = jobject;
using jobjectArray = jobject;
struct JMethodTag;
using jmethodID = JMethodTag*;

constexpr jint kOk = 0;
constexpr jint kErr = -1;
constexpr jint kVersionError = -3;
constexpr jint kNoMemory = -4;
constexpr jint kAlreadyExists = -5;
constexpr jint kInvalidArgument = -6;

constexpr jint kVersion1_1 = 0x00010001;
constexpr jint kVersion1_2 = 0x00010002;

// The JNI 1.1 start-up record, laid out with the compiler's natural alignment as the 1.1 runtimes
// did. Sizes are in bytes; the hooks are called by the VM.
struct JDK1_1InitArgs {
    jint version;
    char** properties;  // "name=value" texts, ended by a null pointer
    jint checkSource;
    jint nativeStackSize;
    jint javaStackSize;
    jint minHeapSize;
    jint maxHeapSize;
    jint verifyMode;  // 0 none, 1 remotely loaded classes, 2 all
    char* classpath;
    jint(KV_STDCALL* vfprintf)(FILE* stream, const char* format, va_list args);
    void(KV_STDCALL* exit)(jint code);
    void(KV_STDCALL* abort)();
    jint enableClassGC;
    jint enableVerboseGC;
    jint disableAsyncGC;
    jint verbose;
    jboolean debugging;
    jint debugPort;
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(JDK1_1InitArgs, properties) == 4);
static_assert(offsetof(JDK1_1InitArgs, classpath) == 32);
static_assert(offsetof(JDK1_1InitArgs, vfprintf) == 36);
static_assert(offsetof(JDK1_1InitArgs, enableClassGC) == 48);
static_assert(offsetof(JDK1_1InitArgs, debugging) == 64);
static_assert(offsetof(JDK1_1InitArgs, debugPort) == 68);
static_assert(sizeof(JDK1_1InitArgs) == 72);
#endif

// The current invocation record (JNI 1.2 and later).
struct JavaVMOption {
    char* optionString;
    void* extraInfo;
};

struct JavaVMInitArgs {
    jint version;
    jint nOptions;
    JavaVMOption* options;
    jboolean ignoreUnrecognized;
};

// An environment or VM pointer points at a word that points at the function table.
struct JniEnv {
    void* const* functions;
};
struct JavaVM {
    void* const* functions;
};

using GetDefaultJavaVMInitArgsFn = jint(KV_STDCALL*)(void* args);
using CreateJavaVMFn = jint(KV_STDCALL*)(JavaVM** vm, void** env, void* args);

// Indices into the environment's function table.
enum class JniSlot : int {
    FindClass = 6,
    Throw = 13,
    ExceptionOccurred = 15,
    ExceptionDescribe = 16,
    ExceptionClear = 17,
    PushLocalFrame = 19,
    PopLocalFrame = 20,
    DeleteLocalRef = 23,
    IsInstanceOf = 32,
    GetStaticMethodID = 113,
    CallStaticVoidMethod = 141,
    NewStringUTF = 167,
    NewObjectArray = 172,
    SetObjectArrayElement = 174,
    ExceptionCheck = 228,
};
constexpr int kJniTableSize = 235;

// Indices into the VM's invocation table.
enum class VmSlot : int {
    DestroyJavaVM = 3,
    AttachCurrentThread = 4,
    DetachCurrentThread = 5,
    GetEnv = 6,
};

template <typename Fn>
Fn Function(const JniEnv* env, JniSlot slot) {
    return reinterpret_cast<Fn>(env->functions[static_cast<int>(slot)]);
}

template <typename Fn>
Fn Function(const JavaVM* vm, VmSlot slot) {
    return reinterpret_cast<Fn>(vm->functions[static_cast<int>(slot)]);
}

// Signatures of the environment functions the bridge calls. The variadic call uses the C calling
// convention on every target, as variadic functions must.
using FindClassFn = jclass(KV_STDCALL*)(JniEnv*, const char*);
using ThrowFn = jint(KV_STDCALL*)(JniEnv*, jthrowable);
using IsInstanceOfFn = jboolean(KV_STDCALL*)(JniEnv*, jobject, jclass);
using ExceptionOccurredFn = jthrowable(KV_STDCALL*)(JniEnv*);
using ExceptionDescribeFn = void(KV_STDCALL*)(JniEnv*);
using ExceptionClearFn = void(KV_STDCALL*)(JniEnv*);
using PushLocalFrameFn = jint(KV_STDCALL*)(JniEnv*, jint);
using PopLocalFrameFn = jobject(KV_STDCALL*)(JniEnv*, jobject);
using GetStaticMethodIDFn = jmethodID(KV_STDCALL*)(JniEnv*, jclass, const char*, const char*);
using CallStaticVoidMethodFn = void (*)(JniEnv*, jclass, jmethodID, ...);
using NewStringUTFFn = jstring(KV_STDCALL*)(JniEnv*, const char*);
using NewObjectArrayFn = jobjectArray(KV_STDCALL*)(JniEnv*, jsize, jclass, jobject);
using SetObjectArrayElementFn = void(KV_STDCALL*)(JniEnv*, jobjectArray, jsize, jobject);
using GetEnvFn = jint(KV_STDCALL*)(JavaVM*, void**, jint);

}  // namespace kv::jni
