#include "JniCalls.h"

namespace kv::java {

using namespace kv::jni;

jclass JniCalls::FindClass(const char* name) const {
    return Function<FindClassFn>(env_, JniSlot::FindClass)(env_, name);
}

jmethodID JniCalls::GetStaticMethodID(jclass cls, const char* name, const char* sig) const {
    return Function<GetStaticMethodIDFn>(env_, JniSlot::GetStaticMethodID)(env_, cls, name, sig);
}

jstring JniCalls::NewStringUTF(const char* text) const {
    return Function<NewStringUTFFn>(env_, JniSlot::NewStringUTF)(env_, text);
}

jobjectArray JniCalls::NewObjectArray(jsize length, jclass cls, jobject init) const {
    return Function<NewObjectArrayFn>(env_, JniSlot::NewObjectArray)(env_, length, cls, init);
}

void JniCalls::SetObjectArrayElement(jobjectArray array, jsize index, jobject value) const {
    Function<SetObjectArrayElementFn>(env_, JniSlot::SetObjectArrayElement)(env_, array, index,
                                                                            value);
}

void JniCalls::CallStaticVoidMethod(jclass cls, jmethodID method, jobject arg) const {
    Function<CallStaticVoidMethodFn>(env_, JniSlot::CallStaticVoidMethod)(env_, cls, method, arg);
}

bool JniCalls::PushLocalFrame(jint capacity) const {
    // A frame that cannot be had leaves an OutOfMemoryError pending; the command then runs
    // without one rather than with an exception that would make every later call illegal.
    if (Function<PushLocalFrameFn>(env_, JniSlot::PushLocalFrame)(env_, capacity) == kOk) {
        return true;
    }
    ClearException(false);
    return false;
}

void JniCalls::PopLocalFrame() const {
    Function<PopLocalFrameFn>(env_, JniSlot::PopLocalFrame)(env_, nullptr);
}

bool JniCalls::ClearException(bool describe) const {
    // ExceptionOccurred, not ExceptionCheck: a JNI 1.1 runtime has only the former. Its local
    // reference goes with the command's frame.
    if (Function<ExceptionOccurredFn>(env_, JniSlot::ExceptionOccurred)(env_) == nullptr) {
        return false;
    }
    if (describe) {
        Function<ExceptionDescribeFn>(env_, JniSlot::ExceptionDescribe)(env_);
    }
    Function<ExceptionClearFn>(env_, JniSlot::ExceptionClear)(env_);
    return true;
}

void JniCalls::ClearClassFailure() const {
    const jthrowable pending =
        Function<ExceptionOccurredFn>(env_, JniSlot::ExceptionOccurred)(env_);
    if (pending == nullptr) {
        return;
    }
    // No other JNI call is allowed while the exception is pending: it is cleared, looked at and,
    // when worth telling, thrown again for the VM to describe.
    Function<ExceptionClearFn>(env_, JniSlot::ExceptionClear)(env_);
    const jclass missing = FindClass("java/lang/NoClassDefFoundError");
    if (missing == nullptr) {
        ClearException(false);  // a runtime that cannot say which it was: nothing to tell
        return;
    }
    if (Function<IsInstanceOfFn>(env_, JniSlot::IsInstanceOf)(env_, pending, missing) != 0) {
        return;
    }
    if (Function<ThrowFn>(env_, JniSlot::Throw)(env_, pending) == kOk) {
        ClearException(true);
    }
}

}  // namespace kv::java
