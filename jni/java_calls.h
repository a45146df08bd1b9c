// Calls from the library into Java: the JVM, threads attached on demand, and the host's objects (handlers
// the host registers and replaces from any thread), called with string and boolean arguments.
#pragma once

#include <jni.h>

#include <initializer_list>
#include <mutex>
#include <string>
#include <variant>

namespace jhost {

void setVm(JavaVM* vm);
// The calling thread's JNIEnv: a Java thread's own, or a native thread's (an HTTP worker's) attached as a
// daemon until that thread ends. Null without a JVM or when attaching fails.
JNIEnv* env();

std::string text(JNIEnv* env, jstring s);
// `s` read as UTF-8, each byte that starts no character as U+FFFD.
jstring javaString(JNIEnv* env, const std::string& s);

// One of the host's objects, held by a global reference; set, replaced and cleared from any thread.
class HostObject {
  public:
    explicit HostObject(const char* what) : what_(what) {}
    void set(JNIEnv* env, jobject obj);
    bool empty() const;
    // Calls the void method `name` (JNI signature `sig`) with `args` in order; false when no object is
    // set, the method is missing or it threw (the exception is cleared and logged: it never unwinds
    // through the game).
    using Arg = std::variant<std::string, bool>;
    bool call(const char* name, const char* sig, std::initializer_list<Arg> args) const;

  private:
    const char* what_;  // names the object in log lines
    mutable std::mutex mu_;
    jobject ref_ = nullptr;
};

}  // namespace jhost
