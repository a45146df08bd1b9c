// The application delegate: the game's launch and lifecycle callbacks, delivered by the host.
#pragma once

namespace eng {

// The game implements this once; the host calls it from the main thread.
class AppDelegate {
  public:
    virtual ~AppDelegate() = default;
    // The display is set up: configure the director and resources and run the first scene.
    virtual bool onLaunch() = 0;
    // The window lost focus or was minimised / came back.
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;
    // The game is about to end (the window closes, the director was ended): the host calls it once, on the
    // main thread, before it closes down.
    virtual void onEnd() {}
};

namespace detail {
inline AppDelegate*& appDelegateSlot() {
    static AppDelegate* app = nullptr;  // not owned: the game's app lives until the process ends
    return app;
}
}  // namespace detail

inline void setAppDelegate(AppDelegate* app) {
    detail::appDelegateSlot() = app;
}
inline AppDelegate* appDelegate() {
    return detail::appDelegateSlot();
}

// Registers `app` and delivers its launch callback (what the start entry does on its first call).
inline bool runApp(AppDelegate* app) {
    setAppDelegate(app);
    return app && app->onLaunch();
}

}  // namespace eng
