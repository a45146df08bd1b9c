// Calls into Java from any thread: attach on demand, detach when a native thread ends, exceptions cleared.
#include "java_calls.h"

#include <vector>

#include "engine/device.h"

namespace jhost {

namespace {

JavaVM* g_vm = nullptr;

// A native thread this library attached, detached when it ends (a thread that ends attached aborts on
// Android and keeps a JVM thread object alive elsewhere).
struct Attached {
    JavaVM* vm = nullptr;
    ~Attached() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attached t_attached;

}  // namespace

void setVm(JavaVM* vm) {
    g_vm = vm;
}

JNIEnv* env() {
    if (!g_vm) return nullptr;
    void* e = nullptr;
    const jint got = g_vm->GetEnv(&e, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(e);
    if (got != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("zarva native"), nullptr};
    if (g_vm->AttachCurrentThreadAsDaemon(&e, &args) != JNI_OK) return nullptr;
    t_attached.vm = g_vm;
    return static_cast<JNIEnv*>(e);
}

jstring javaString(JNIEnv* env, const std::string& s) {
    // Through UTF-16, not NewStringUTF: that takes only modified UTF-8 (a checked JVM aborts on a
    // four-byte sequence or a stray byte, and a file name or a damaged save can hold either).
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int more = c < 0x80             ? 0
                         : (c & 0xE0) == 0xC0 ? 1
                         : (c & 0xF0) == 0xE0 ? 2
                         : (c & 0xF8) == 0xF0 ? 3
                                              : -1;
        char32_t cp = more == 0 ? c : more == 1 ? (c & 0x1F) : more == 2 ? (c & 0x0F) : (c & 0x07);
        bool good = more >= 0 && i + size_t(more) < s.size();
        for (int k = 1; good && k <= more; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + size_t(k)]);
            good = (n & 0xC0) == 0x80;
            cp = cp << 6 | (n & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (good && (cp < kLeast[more] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) good = false;
        if (!good) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += size_t(more) + 1;
    }
    return env->NewString(reinterpret_cast<const jchar*>(out.data()), jsize(out.size()));
}

std::string text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* c = env->GetStringUTFChars(s, nullptr);
    if (!c) return {};
    std::string out(c);
    env->ReleaseStringUTFChars(s, c);
    return out;
}

void HostObject::set(JNIEnv* env, jobject obj) {
    std::lock_guard<std::mutex> lock(mu_);
    if (ref_) env->DeleteGlobalRef(ref_);
    ref_ = obj ? env->NewGlobalRef(obj) : nullptr;
}

bool HostObject::empty() const {
    std::lock_guard<std::mutex> lock(mu_);
    return ref_ == nullptr;
}

bool HostObject::call(const char* name, const char* sig, std::initializer_list<Arg> args) const {
    JNIEnv* e = env();
    if (!e) return false;
    jobject obj = nullptr;
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (ref_) obj = e->NewLocalRef(ref_);
    }
    if (!obj) return false;
    jclass cls = e->GetObjectClass(obj);
    jmethodID method = e->GetMethodID(cls, name, sig);
    bool ok = method != nullptr;
    if (ok) {
        std::vector<jvalue> values;
        std::vector<jobject> strings;
        for (const Arg& a : args) {
            jvalue v{};
            if (const std::string* s = std::get_if<std::string>(&a)) {
                v.l = javaString(e, *s);
                strings.push_back(v.l);
            } else {
                v.z = std::get<bool>(a) ? JNI_TRUE : JNI_FALSE;
            }
            values.push_back(v);
        }
        e->CallVoidMethodA(obj, method, values.data());
        for (jobject s : strings) e->DeleteLocalRef(s);
    }
    const bool threw = e->ExceptionCheck();
    if (threw) e->ExceptionClear();  // the host's fault must not unwind through the game
    e->DeleteLocalRef(cls);
    e->DeleteLocalRef(obj);
    if (!ok || threw) eng::logf("host: the %s %s in %s", what_, threw ? "threw" : "has no such method", name);
    return ok && !threw;
}

}  // namespace jhost
