#pragma once

#include <jni.h>

#include <initializer_list>
#include <string>
#include <variant>

namespace hx::android {

// The Java virtual machine the library runs in, and calls of static Java methods.
class JniSupport {
public:
    // One argument of a static call; strings become new Java strings for the time of the call.
    using Argument = std::variant<std::string, float, bool, int>;

    static void setJavaVM(JavaVM* vm);
    [[nodiscard]] static JavaVM* javaVM();
    // The environment of the calling thread (attached on first use); null without a VM.
    [[nodiscard]] static JNIEnv* env();

    // Calls `className.method` with a void result. A class or method that cannot be found is
    // skipped silently; false then.
    static bool callStaticVoid(const char* className, const char* method, const char* signature,
                               std::initializer_list<Argument> arguments = {});
    // Calls a static `()Ljava/lang/String;` method; "" when it is missing or answers null.
    static std::string callStaticString(const char* className, const char* method);

    [[nodiscard]] static std::string toUtf8(JNIEnv* env, jstring text);

    // Deletes a global reference from any thread: a thread the VM does not know is attached for
    // the call only, so that it never exits attached.
    static void deleteGlobalRef(jobject reference);

private:
    struct StaticMethod {
        JNIEnv* env = nullptr;
        jclass owner = nullptr;
        jmethodID id = nullptr;
    };
    // Clears the Java exception a failed lookup leaves behind.
    static StaticMethod findStaticMethod(const char* className, const char* method, const char* signature);
    static void clearException(JNIEnv* env, const char* method);
};

}  // namespace hx::android
