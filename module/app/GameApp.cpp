// Launch configures the engine the way every screen expects it, then shows the splash.
#include "app/GameApp.h"

#include "app/SplashSceneLayer.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "platform/MyInterLayer.h"
#include "state/GameManager.h"

bool GameApp::onLaunch() {
    eng::Engine& e = eng::engine();
    eng::Director& director = e.director();
    // The director always runs 2D at a fixed 1/60 s step without a statistics overlay: nothing to set there.
    director.setContentScaleFactor(2.0f);  // pictures are drawn at twice the point size
    e.files.setSearchFolders({"resource-iphone-2x", "sound", "map-2x"});
    director.setDesignResolution({320, 568}, eng::ResolutionPolicy::ShowAll);
    e.frames().addSheet("sprite0_default.plist");
    preLoadAudios();
    MyInterLayer::removeInterruptedWrites();
    director.runScene(SplashSceneLayer::scene());
    return true;
}

// Only the frame loop and the music stop; scenes, timers and progress carry on where they were. What was
// played is saved, since an app in the background may be killed without a word.
void GameApp::onBackground() {
    eng::engine().director().stopAnimation();
    eng::engine().audio().pauseMusic();
    if (GameManager* gm = GameManager::existing()) gm->saveOnLeaving();
}

void GameApp::onEnd() {
    if (GameManager* gm = GameManager::existing()) gm->saveOnLeaving();
}

void GameApp::onForeground() {
    eng::engine().director().startAnimation();
    eng::engine().audio().resumeMusic();
}

void GameApp::preLoadAudios() {
    for (const char* name : {"block.wav", "click.wav", "gate.wav", "item.wav", "menu_down.wav", "menu_up.wav",
                             "slash.wav", "miss.wav", "star.wav", "stair.wav", "success.wav", "switch.wav"})
        eng::engine().audio().preloadEffect(name);
}
