// The host's calls into the module: the start entry and the answers stored for the game loop.
#include "platform/NativeEntry.h"

#include "app/GameApp.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "state/GameManager.h"

void nativeInit(int width, int height) {
    // The one application object lives until the process ends.
    static GameApp app;
    if (eng::appDelegate() == nullptr) {
        eng::engine().director().setFrameSize({float(width), float(height)});
        eng::runApp(&app);
        return;
    }
    // The drawing context was re-created: the renderer uploads textures again on its next frame; the game,
    // its scenes and the progress are untouched.
    eng::logf("drawing context re-created (%d x %d)", width, height);
}

void exitGame() {
    GameManager::exitGame();
}
void takeReword() {
    GameManager::sharedManager()->takeReword();
}
void setMovieError(int error) {
    GameManager::sharedManager()->setRewordMovieError(error);
}
void checkAppInstall(int installed) {
    GameManager::sharedManager()->returnInstallParam(installed);
}
void jniSetReviewCnt(int count) {
    GameManager::sharedManager()->setReviewStatus(count);
}
