// The module as a phone's native library: the entry points a Java host calls, under the JNI names of
// our host classes zarvadungeon.host.GameActivity and zarvadungeon.host.MessageHandler, and the
// message-box commands handed to the host's registered MessageHandler.
#include <jni.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app.h"
#ifdef ZARVA_JNI_CURL
#include "engine/curl/curl_http.h"
#endif
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/gles/gles_render.h"
#include "engine/http.h"
#include "engine/label.h"
#include "engine/phone/host_audio.h"
#include "engine/phone/phone_log.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/text/ft_font.h"
#include "engine/touch.h"
#include "java_calls.h"
#include "platform/NativeEntry.h"
#include "state/GameManager.h"

namespace {

// Where the game is: the answers and input are taken only while it runs.
enum State { kNotStarted, kRunning, kEnded };
std::atomic<int> g_state{kNotStarted};

// Start, frames and the scene query run one at a time, on the thread of the latest start: the host's
// rendering thread, which a re-created surface may replace. A call from any other thread is refused.
std::mutex g_gameLock;
std::thread::id g_renderer;  // under g_gameLock
std::thread::id g_refused;   // the last thread refused, so a host that keeps calling from it logs once

// Under g_gameLock: whether the calling thread drives the game.
bool onRenderer(const char* what) {
    const std::thread::id self = std::this_thread::get_id();
    if (self == g_renderer) return true;
    if (self != g_refused) {
        g_refused = self;
        eng::logf("%s: called from a thread other than the one that started the game; refused", what);
    }
    return false;
}

// The host's objects, replaced or cleared by the host at any time.
jhost::HostObject g_handler("message handler");
jhost::HostObject g_logHandler("log handler");
jhost::HostObject g_sound("sound player");

// The engine's sound requests, on the rendering thread, as calls on the host's SoundPlayer.
void toSoundPlayer(const eng::phone::SoundCall& c) {
    using K = eng::phone::SoundCall;
    constexpr const char* kFile = "(Ljava/lang/String;Ljava/lang/String;)V";
    switch (c.kind) {
        case K::PreloadEffect:
            g_sound.call("preloadEffect", kFile, {c.file, c.path});
            break;
        case K::PlayEffect:
            g_sound.call("playEffect", kFile, {c.file, c.path});
            break;
        case K::PlayMusic:
            g_sound.call("playMusic", "(Ljava/lang/String;Ljava/lang/String;Z)V", {c.file, c.path, c.loop});
            break;
        case K::StopMusic:
            g_sound.call("stopMusic", "()V", {});
            break;
        case K::PauseMusic:
            g_sound.call("pauseMusic", "()V", {});
            break;
        case K::ResumeMusic:
            g_sound.call("resumeMusic", "()V", {});
            break;
    }
}

// Input from the host's threads, run on the rendering thread at the start of the next frame.
struct Input {
    enum Kind { Down, Move, Up, Cancel, Back, Pause, Resume, KeyDown, KeyUp } kind;
    float x = 0, y = 0;                               // window pixels, y down
    eng::Direction direction = eng::Direction::None;  // KeyDown, KeyUp
};
std::mutex g_inputLock;
std::deque<Input> g_input;
std::optional<std::string> g_locale;  // the device's newest locale, not yet handed to the game
// Where the phone keeps its fonts, as the host names them before the start (under g_inputLock).
std::vector<std::string> g_fontFolders = {"/system/fonts"};
constexpr size_t kMaxQueued = 1024;  // a host flooding touches between frames loses the oldest

// A command to the host, on the thread running the frame. "checkApp" is answered inside this call, through
// checkAppInstall.
void toHost(const std::string& title, const std::string& message) {
    if (!g_handler.call("onMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V", {title, message}) &&
        g_handler.empty())
        eng::logf("host: \"%s\" sent with no message handler registered; dropped", title.c_str());
}

void queue(Input in) {
    if (g_state.load() != kRunning) return;
    std::lock_guard<std::mutex> lock(g_inputLock);
    if (g_input.size() >= kMaxQueued) g_input.pop_front();
    g_input.push_back(in);
}

void runInput() {
    std::deque<Input> now;
    std::optional<std::string> locale;
    {
        std::lock_guard<std::mutex> lock(g_inputLock);
        now.swap(g_input);
        locale.swap(g_locale);
    }
    // The language is read anew by every text the game chooses, so the next screen speaks it.
    if (locale) eng::device().setLanguage(eng::Device::languageFromTag(*locale));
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
            case Input::KeyDown:
            case Input::KeyUp:
                eng::input().setHeld(in.direction, in.kind == Input::KeyDown);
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

// The frames draw into the host's GL surface when its context was current at the start (or at the latest
// start, after the context was re-created), else with the null backend. Under g_gameLock.
std::unique_ptr<eng::GlesRenderBackend> g_gl;
eng::NullRenderBackend g_noDrawing;

eng::RenderBackend& drawing() {
    return g_gl ? static_cast<eng::RenderBackend&>(*g_gl) : g_noDrawing;
}

// At a start: the backend made in the context current now, or made again in a new one.
void attachDrawing() {
    if (g_gl && !g_gl->recreate()) g_gl.reset();
    if (!g_gl) g_gl = eng::makeGlesBackend(eng::GlesRenderBackend::Target::Screen);
    eng::engine().director().setCaptureBackend(g_gl ? &g_gl->offscreen() : nullptr);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    jhost::setVm(vm);
    // Every line reaches the system log, and the host's log handler while one is set.
    eng::phone::setPlatformLog(eng::device(), [](const std::string& line) {
        if (!g_logHandler.empty()) g_logHandler.call("onLog", "(Ljava/lang/String;)V", {line});
    });
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_nativeSetMessageHandler(JNIEnv* env, jclass,
                                                                                   jobject handler) {
    g_handler.set(env, handler);
}

JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_nativeSetSoundPlayer(JNIEnv* env, jclass,
                                                                                jobject player) {
    g_sound.set(env, player);
}

JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_nativeSetLogHandler(JNIEnv* env, jclass,
                                                                               jobject handler) {
    g_logHandler.set(env, handler);
}

// The start entry: the drawing surface in pixels, the resource root, the writable folder and the device's
// locale (a BCP-47 tag such as "ja-JP").
JNIEXPORT jboolean JNICALL Java_zarvadungeon_host_GameActivity_nativeStart(JNIEnv* env, jclass, jint width,
                                                                           jint height, jstring resources,
                                                                           jstring dataDir, jstring locale) {
    std::lock_guard<std::mutex> lock(g_gameLock);
    if (width <= 0 || height <= 0) {
        eng::logf("start: a drawing surface of %d x %d pixels; not started", int(width), int(height));
        return JNI_FALSE;
    }
    if (g_state.load() == kEnded) {
        eng::logf("start: the game has ended; not started again");
        return JNI_FALSE;
    }
    if (g_state.load() == kRunning) {
        // The drawing context was re-created, maybe on a new rendering thread: that one drives the game now.
        g_renderer = std::this_thread::get_id();
        attachDrawing();
        nativeInit(width, height);
        return JNI_TRUE;
    }
    const std::string res = jhost::text(env, resources), data = jhost::text(env, dataDir);
    if (res.empty() || data.empty()) {
        eng::logf("start: needs the resource folder and the writable folder; not started");
        return JNI_FALSE;
    }
    eng::Engine& e = eng::engine();
    e.device.setLanguage(eng::Device::languageFromTag(jhost::text(env, locale)));
    e.files.setRoots({res});
    e.files.setWritableDir(data);
    e.device.setMessageBoxHook(toHost);
    e.audio().setBackend(eng::phone::makeHostAudio(toSoundPlayer));
    {
        std::lock_guard<std::mutex> input(g_inputLock);
        e.setFontBackend(eng::makeFolderFonts(g_fontFolders));  // then the game's own face, in the resources
    }
#ifdef ZARVA_JNI_CURL
    e.http().setBackend(eng::makeCurlHttp());  // the house ad's settings and pictures, file:// by default
#else
    // Until the host lends its HTTP, every request fails at once, as with the network off: no house ad.
    eng::logf("start: this library has no HTTP client; the house ad stays off");
#endif
    g_renderer = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> input(g_inputLock);
        g_locale.reset();  // the start's own locale is the newest
    }
    attachDrawing();
    nativeInit(width, height);
    // The progress state exists before any answer of the host may reach it.
    GameManager::sharedManager();
    g_state = kRunning;
    return JNI_TRUE;
}

// The folders the phone keeps its fonts in ("/system/fonts", the default), for the start; any thread.
JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_nativeSetFontFolders(JNIEnv* env, jclass,
                                                                                jobjectArray folders) {
    std::vector<std::string> named;
    const jsize n = folders ? env->GetArrayLength(folders) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(folders, i));
        if (std::string f = jhost::text(env, s); !f.empty()) named.push_back(f);
        env->DeleteLocalRef(s);
    }
    std::lock_guard<std::mutex> lock(g_inputLock);
    g_fontFolders = std::move(named);
}

// The device's locale changed (a BCP-47 tag); any thread. The next text the game chooses follows it.
JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_nativeSetLocale(JNIEnv* env, jclass,
                                                                           jstring locale) {
    const std::string tag = jhost::text(env, locale);
    std::lock_guard<std::mutex> lock(g_inputLock);
    g_locale = tag;
}

// One frame of the game; false once it is not running (before the start, after the exit).
JNIEXPORT jboolean JNICALL Java_zarvadungeon_host_GameActivity_nativeFrame(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> lock(g_gameLock);
    if (g_state.load() != kRunning || !onRenderer("nativeFrame")) return JNI_FALSE;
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

// A held direction of a gamepad's d-pad or a keyboard: 1 up, 2 down, 3 left, 4 right.
JNIEXPORT void JNICALL Java_zarvadungeon_host_GameActivity_nativeKey(JNIEnv*, jclass, jint direction,
                                                                     jboolean down) {
    if (direction < 1 || direction > 4) {
        eng::logf("key: no direction %d; ignored", int(direction));
        return;
    }
    Input in{down ? Input::KeyDown : Input::KeyUp};
    in.direction = static_cast<eng::Direction>(direction);
    queue(in);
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
    std::lock_guard<std::mutex> lock(g_gameLock);
    if (g_state.load() == kNotStarted || !onRenderer("nativeSceneName")) return jhost::javaString(env, "");
    eng::Scene* scene = eng::engine().director().runningScene();
    const bool hasMain = scene && !scene->children().empty();
    return jhost::javaString(env, hasMain ? scene->children().front()->className() : "");
}

// What the running scene shows in words, one a line in tree order: each visible label's text and each
// visible sprite's frame name (pictures with words are named by language); for the host's own checks.
JNIEXPORT jstring JNICALL Java_zarvadungeon_host_GameActivity_nativeSceneTexts(JNIEnv* env, jclass) {
    std::lock_guard<std::mutex> lock(g_gameLock);
    if (g_state.load() == kNotStarted || !onRenderer("nativeSceneTexts")) return jhost::javaString(env, "");
    std::string out;
    std::vector<const eng::Node*> stack;
    if (const eng::Scene* scene = eng::engine().director().runningScene()) stack.push_back(scene);
    while (!stack.empty()) {
        const eng::Node* n = stack.back();
        stack.pop_back();
        if (!n->isVisible()) continue;
        if (auto* label = dynamic_cast<const eng::Label*>(n)) out += label->string() + "\n";
        if (auto* sprite = dynamic_cast<const eng::Sprite*>(n); sprite && sprite->frame())
            out += sprite->frame()->name + "\n";
        const auto& kids = n->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
    }
    return jhost::javaString(env, out);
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
