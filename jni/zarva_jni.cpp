// The module as a phone's native library: the entry points a Java host calls, under the JNI names of
// our host classes zarvadungeon.host.GameActivity and zarvadungeon.host.MessageHandler, and the
// message-box commands handed to the host's registered MessageHandler.
#include <jni.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/app.h"
#ifdef ZARVA_JNI_CURL
#include "engine/curl/curl_http.h"
#endif
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/http.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "platform/NativeEntry.h"
#include "state/GameManager.h"

namespace {

// Where the game is: the answers and input are taken only while it runs.
enum State { kNotStarted, kRunning, kEnded };
std::atomic<int> g_state{kNotStarted};

JavaVM* g_vm = nullptr;

// The host's message handler; a global reference, replaced or cleared by the host at any time.
std::mutex g_handlerLock;
jobject g_handler = nullptr;

// Input from the host's threads, run on the rendering thread at the start of the next frame.
struct Input {
    enum Kind { Down, Move, Up, Cancel, Back, Pause, Resume } kind;
    float x = 0, y = 0;  // window pixels, y down
};
std::mutex g_inputLock;
std::deque<Input> g_input;
constexpr size_t kMaxQueued = 1024;  // a host flooding touches between frames loses the oldest

std::string text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* c = env->GetStringUTFChars(s, nullptr);
    if (!c) return {};
    std::string out(c);
    env->ReleaseStringUTFChars(s, c);
    return out;
}

jstring javaString(JNIEnv* env, const std::string& s) {
    return env->NewStringUTF(s.c_str());
}

// A command to the host, on the thread running the frame (the rendering thread, already attached).
void toHost(const std::string& title, const std::string& message) {
    JNIEnv* env = nullptr;
    if (!g_vm || g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        eng::logf("host: \"%s\" sent from a thread the Java host does not know; dropped", title.c_str());
        return;
    }
    jobject handler = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_handlerLock);
        if (g_handler) handler = env->NewLocalRef(g_handler);
    }
    if (!handler) {
        eng::logf("host: \"%s\" sent with no message handler registered; dropped", title.c_str());
        return;
    }
    jclass cls = env->GetObjectClass(handler);
    jmethodID call = env->GetMethodID(cls, "onMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (call) {
        jstring t = javaString(env, title), m = javaString(env, message);
        // "checkApp" is answered inside this call, through checkAppInstall.
        env->CallVoidMethod(handler, call, t, m);
        env->DeleteLocalRef(t);
        env->DeleteLocalRef(m);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // the host's fault must not unwind through the game
        eng::logf("host: the message handler threw on \"%s\"", title.c_str());
    }
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(handler);
}

void queue(Input in) {
    if (g_state.load() != kRunning) return;
    std::lock_guard<std::mutex> lock(g_inputLock);
    if (g_input.size() >= kMaxQueued) g_input.pop_front();
    g_input.push_back(in);
}

void runInput() {
    std::deque<Input> now;
    {
        std::lock_guard<std::mutex> lock(g_inputLock);
        now.swap(g_input);
    }
    eng::Director& d = eng::engine().director();
    eng::TouchDispatcher& touches = eng::engine().touches();
    for (const Input& in : now) {
        const eng::Vec2 p = d.toDesign({in.x, in.y});
        switch (in.kind) {
            case Input::Down:
                touches.began(0, p);
                break;
            case Input::Move:
                touches.moved(0, p);
                break;
            case Input::Up:
                touches.ended(0, p);
                break;
            case Input::Cancel:
                touches.cancelled(0);
                break;
            case Input::Back:
                d.backKey();
                break;
            case Input::Pause:
                if (eng::AppDelegate* app = eng::appDelegate()) app->onBackground();
                break;
            case Input::Resume:
                if (eng::AppDelegate* app = eng::appDelegate()) app->onForeground();
                break;
        }
    }
}

// An answer from the host, stored for the game only while it runs.
template <class F>
void answer(const char* what, F&& store) {
    if (g_state.load() != kRunning) {
        eng::logf("host: %s while the game is not running; ignored", what);
        return;
    }
    store();
}

eng::NullRenderBackend& drawing() {
    // The phone draws through its own GL backend; this library's frames run the game without drawing.
    static eng::NullRenderBackend backend;
    return backend;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_nativeSetMessageHandler(JNIEnv* env, jclass,
                                                                                   jobject handler) {
    std::lock_guard<std::mutex> lock(g_handlerLock);
    if (g_handler) env->DeleteGlobalRef(g_handler);
    g_handler = handler ? env->NewGlobalRef(handler) : nullptr;
}

// The start entry: the drawing surface in pixels, the resource folder and the writable folder.
JNIEXPORT jboolean JNICALL Java_zarvadungeon_host_GameActivity_nativeStart(JNIEnv* env, jclass, jint width,
                                                                           jint height, jstring resources,
                                                                           jstring dataDir) {
    if (width <= 0 || height <= 0) {
        eng::logf("start: a drawing surface of %d x %d pixels; not started", int(width), int(height));
        return JNI_FALSE;
    }
    if (g_state.load() == kEnded) {
        eng::logf("start: the game has ended; not started again");
        return JNI_FALSE;
    }
    if (g_state.load() == kRunning) {
        nativeInit(width, height);  // the drawing context was re-created
        return JNI_TRUE;
    }
    const std::string res = text(env, resources), data = text(env, dataDir);
    if (res.empty() || data.empty()) {
        eng::logf("start: needs the resource folder and the writable folder; not started");
        return JNI_FALSE;
    }
    eng::Engine& e = eng::engine();
    e.files.setRoots({res});
    e.files.setWritableDir(data);
    e.device.setMessageBoxHook(toHost);
#ifdef ZARVA_JNI_CURL
    e.http().setBackend(eng::makeCurlHttp());  // the house ad's settings and pictures, file:// by default
#else
    // Until the host lends its HTTP, every request fails at once, as with the network off: no house ad.
    eng::logf("start: this library has no HTTP client; the house ad stays off");
#endif
    nativeInit(width, height);
    // The progress state exists before any answer of the host may reach it.
    GameManager::sharedManager();
    g_state = kRunning;
    return JNI_TRUE;
}

// One frame of the game; false once it is not running (before the start, after the exit).
JNIEXPORT jboolean JNICALL Java_zarvadungeon_host_GameActivity_nativeFrame(JNIEnv*, jclass) {
    if (g_state.load() != kRunning) return JNI_FALSE;
    runInput();
    eng::Director& d = eng::engine().director();
    d.step();
    d.render(drawing());
    if (d.ended()) {
        g_state = kEnded;
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

// action: 0 down, 1 move, 2 up, 3 cancel; the position in window pixels from the top left.
JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_nativeTouch(JNIEnv*, jclass, jint action, jfloat x,
                                                                       jfloat y) {
    if (action < 0 || action > 3) {
        eng::logf("touch: no action %d; ignored", int(action));
        return;
    }
    queue({static_cast<Input::Kind>(action), x, y});
}

JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_nativeBackKey(JNIEnv*, jclass) {
    queue({Input::Back});
}
JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_nativePause(JNIEnv*, jclass) {
    queue({Input::Pause});
}
JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_nativeResume(JNIEnv*, jclass) {
    queue({Input::Resume});
}

// The class name of the scene's main layer ("TitleSceneLayer", ...), or "" when there is none; for the
// host's own checks, on the rendering thread.
JNIEXPORT jstring JNICALL Java_zarvadungeon_host_GameActivity_nativeSceneName(JNIEnv* env, jclass) {
    if (g_state.load() == kNotStarted) return javaString(env, "");
    eng::Scene* scene = eng::engine().director().runningScene();
    const bool hasMain = scene && !scene->children().empty();
    return javaString(env, hasMain ? scene->children().front()->className() : "");
}

JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_exitGame(JNIEnv*, jclass) {
    answer("exitGame", [] { exitGame(); });
}
JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_takeReword(JNIEnv*, jclass) {
    answer("takeReword", [] { takeReword(); });
}
JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_setMovieError(JNIEnv*, jclass, jint error) {
    answer("setMovieError", [&] { setMovieError(error); });
}
JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_checkAppInstall(JNIEnv*, jclass, jint installed) {
    answer("checkAppInstall", [&] { checkAppInstall(installed); });
}
JNIEXPORT void JNICALL Java_zarvadungeon_host_MessageHandler_jniSetReviewCnt(JNIEnv*, jclass, jint count) {
    answer("jniSetReviewCnt", [&] { jniSetReviewCnt(count); });
}

}  // extern "C"
