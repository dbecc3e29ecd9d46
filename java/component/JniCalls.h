// Typed calls into a JNI environment's function table, and the local frame that bounds the
// references one command makes.
#pragma once

#include "KvJni.h"

namespace kv::java {

class JniCalls {
public:
    explicit JniCalls(jni::JniEnv* env) : env_(env) {}

    jni::jclass FindClass(const char* name) const;
    jni::jmethodID GetStaticMethodID(jni::jclass cls, const char* name, const char* sig) const;
    jni::jstring NewStringUTF(const char* text) const;
    jni::jobjectArray NewObjectArray(jni::jsize length, jni::jclass cls, jni::jobject init) const;
    void SetObjectArrayElement(jni::jobjectArray array, jni::jsize index, jni::jobject v) const;
    void CallStaticVoidMethod(jni::jclass cls, jni::jmethodID method, jni::jobject arg) const;
    bool PushLocalFrame(jni::jint capacity) const;
    void PopLocalFrame() const;
    // A pending exception, described on standard error when `describe`, then cleared.
    bool ClearException(bool describe) const;
    // After a failed FindClass: a class that is simply not there is no news, but anything else
    // (its static initialiser threw, its class file is of a newer version) is described on
    // standard error, as an exception of main is. The exception is cleared either way.
    void ClearClassFailure() const;

private:
    jni::JniEnv* env_;
};

// Every local reference made while it lives is released when it ends.
class LocalFrame {
public:
    LocalFrame(const JniCalls& calls, jni::jint capacity)
        : calls_(calls), pushed_(calls.PushLocalFrame(capacity)) {}
    ~LocalFrame() {
        if (pushed_) calls_.PopLocalFrame();
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    const JniCalls& calls_;
    bool pushed_;
};

}  // namespace kv::java
