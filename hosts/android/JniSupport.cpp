/*
 * Reaches static Java methods from native code using one process-wide VM pointer, which has to be
 * set before any call can succeed. A call gets the current thread's environment, looks up class
 * and method, converts the arguments, runs the method, clears what it threw and releases the local
 * references it made. Lookups are repeated on each call and nothing is cached. Failures come back
 * as false, an empty string or null, not as C++ exceptions.
 */
#include "hosts/android/JniSupport.h"

#include <vector>

#include "engine/base/Log.h"

namespace hx::android {

namespace {

JavaVM*& sharedVM() {
    static JavaVM* vm = nullptr;
    return vm;
}

// Merges several lambdas into one visitor, so that std::visit picks the one matching the type an
// Argument holds.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

// The NDK's header takes the environment's address as JNIEnv**, the JDK's as void**.
#ifdef __ANDROID__
JNIEnv** attachTarget(JNIEnv** env) {
    return env;
}
#else
void** attachTarget(JNIEnv** env) {
    return reinterpret_cast<void**>(env);
}
#endif

// The environment of the calling thread when the VM knows it; null otherwise.
JNIEnv* environmentOfAttachedThread(JavaVM* vm) {
    // GetEnv only asks; unlike AttachCurrentThread it does not change the thread's state.
    void* found = nullptr;
    return vm->GetEnv(&found, JNI_VERSION_1_4) == JNI_OK ? static_cast<JNIEnv*>(found) : nullptr;
}

}  // namespace

void JniSupport::setJavaVM(JavaVM* vm) {
    sharedVM() = vm;
}

JavaVM* JniSupport::javaVM() {
    return sharedVM();
}

// A thread attached here stays attached after the return, so later calls on it take the short path
// through GetEnv. deleteGlobalRef does its own attaching because it has to detach again.
JNIEnv* JniSupport::env() {
    JavaVM* vm = sharedVM();
    if (vm == nullptr) {
        return nullptr;
    }
    if (JNIEnv* known = environmentOfAttachedThread(vm)) {
        return known;
    }
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(attachTarget(&attached), nullptr) != JNI_OK) {
        hx::log("jni: cannot attach the thread to the Java VM");
        return nullptr;
    }
    return attached;
}

// A null id is the sign of failure. On success the caller owns the local reference in owner and
// must delete it.
JniSupport::StaticMethod JniSupport::findStaticMethod(const char* className, const char* method,
                                                      const char* signature) {
    JNIEnv* environment = env();
    if (environment == nullptr) {
        return {};
    }
    jclass owner = environment->FindClass(className);
    if (owner == nullptr) {
        // FindClass leaves a Java exception pending when it fails, and further JNI lookups or
        // calls must not run until it is cleared.
        environment->ExceptionClear();
        return {};
    }
    jmethodID id = environment->GetStaticMethodID(owner, method, signature);
    if (id == nullptr) {
        environment->ExceptionClear();
        environment->DeleteLocalRef(owner);
        return {};
    }
    return {environment, owner, id};
}

void JniSupport::clearException(JNIEnv* environment, const char* method) {
    if (environment->ExceptionCheck()) {
        environment->ExceptionClear();
        hx::log("jni: the host's %s threw; ignored", method);
    }
}

// True means that the method was found and called, even if it threw.
bool JniSupport::callStaticVoid(const char* className, const char* method, const char* signature,
                                std::initializer_list<Argument> arguments) {
    const StaticMethod found = findStaticMethod(className, method, signature);
    if (found.id == nullptr) {
        return false;
    }
    // Each jvalue is a union, so the signature has to agree with the C++ types: 0.5f fills value.f
    // and fits "(F)V", while the int 1 fills value.i and would need "(I)V".
    std::vector<jvalue> values;
    std::vector<jstring> strings;
    for (const Argument& argument : arguments) {
        jvalue value{};
        std::visit(Overloaded{
                       [&](const std::string& text) {
                           jstring converted = found.env->NewStringUTF(text.c_str());
                           strings.push_back(converted);
                           value.l = converted;
                       },
                       [&](float number) { value.f = number; },
                       [&](bool flag) { value.z = flag ? JNI_TRUE : JNI_FALSE; },
                       [&](int number) { value.i = number; },
                   },
                   argument);
        values.push_back(value);
    }
    found.env->CallStaticVoidMethodA(found.owner, found.id, values.data());
    clearException(found.env, method);
    // The strings had to live through the call. They are deleted here because a native thread that
    // stays attached may not return to Java, which is what would otherwise free its local
    // references.
    for (jstring text : strings) {
        found.env->DeleteLocalRef(text);
    }
    found.env->DeleteLocalRef(found.owner);
    return true;
}

std::string JniSupport::callStaticString(const char* className, const char* method) {
    const StaticMethod found = findStaticMethod(className, method, "()Ljava/lang/String;");
    if (found.id == nullptr) {
        return {};
    }
    auto answer = static_cast<jstring>(found.env->CallStaticObjectMethod(found.owner, found.id));
    // Cleared before toUtf8, which makes JNI calls of its own.
    clearException(found.env, method);
    std::string text = toUtf8(found.env, answer);
    if (answer != nullptr) {
        found.env->DeleteLocalRef(answer);
    }
    found.env->DeleteLocalRef(found.owner);
    return text;
}

std::string JniSupport::toUtf8(JNIEnv* environment, jstring text) {
    if (text == nullptr) {
        return {};
    }
    // The characters are in JNI's modified UTF-8 and belong to the VM until released, so they are
    // copied first. Null means the VM could not provide them and left an exception pending.
    const char* chars = environment->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        environment->ExceptionClear();
        return {};
    }
    std::string converted(chars);
    environment->ReleaseStringUTFChars(text, chars);
    return converted;
}

void JniSupport::deleteGlobalRef(jobject reference) {
    JavaVM* vm = sharedVM();
    if (vm == nullptr || reference == nullptr) {
        return;
    }
    // A thread that was already attached must stay so, since other code on it may hold an
    // environment; only the attachment made below is undone.
    if (JNIEnv* known = environmentOfAttachedThread(vm)) {
        known->DeleteGlobalRef(reference);
        return;
    }
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(attachTarget(&attached), nullptr) != JNI_OK) {
        return;  // the reference is left to the VM; nothing else can be done from this thread
    }
    attached->DeleteGlobalRef(reference);
    vm->DetachCurrentThread();
}

}  // namespace hx::android
