// The per-frame step of the game scene: controls, player, objects, enemies and their contact, camera.
#include <algorithm>

#include "enemies/Enemy.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "game/ControlLayer.h"
#include "game/GameLinks.h"
#include "game/GameSceneLayer.h"
#include "game/HintMessageLayer.h"
#include "game/MiniMapLayer.h"
#include "game/Player.h"
#include "game/SpriteKey.h"
#include "objects/SDObject.h"
#include "screens/CollectionLayer.h"
#include "state/GameManager.h"
#include "state/Utility2dx.h"
#include "ui/SpriteBtn.h"

// Runs one frame of the game: controls, player, objects, enemies, then the camera. waitCount gates
// it: at 0 everything runs, kHalted holds until other code such as a closing message window sets
// it back, and other values count down one per frame. The view is adjusted on waiting frames too.
// keyCheck turns the request flags left by ControlLayer into windows and actions, and runEnemies
// steps the enemies and tests their contact with the player.
void GameSceneLayer::gameloop(float) {
    if (waitCount == 0) keyCheck();
    // Tested again rather than in an else, because keyCheck can open a window that halts the game.
    // A count of 3 skips three frames, and the fourth runs.
    if (waitCount != 0) {
        if (waitCount != kHalted) --waitCount;
        viewAdjust();
        return;
    }
    player->loop();
    // The player's own step may halt the game; objects and enemies then stay still in this same
    // frame.
    if (waitCount == kHalted) {
        viewAdjust();
        return;
    }
    // Walking from the end, an object that removes itself shifts only entries that have already
    // been stepped.
    for (int i = int(objects.size()) - 1; i >= 0; --i) {
        if (i >= int(objects.size())) continue;  // an object's step may remove others
        // The counted reference keeps the object alive until its step returns, even if it leaves
        // the list meanwhile.
        eng::Ptr<SDObject> o = objects[size_t(i)];
        o->loop();
    }
    runEnemies();
    viewAdjust();
    // A one-shot request: the sound plays even where there is no hint button, and the flag is
    // cleared below.
    if (!starPulse) return;
    eng::engine().audio().playEffect("star.wav");
    if (SpriteBtn* hint = controlLayer->button(5)) {
        hint->runAction(eng::sequence({eng::scaleTo(0.15f, 1.2f), eng::scaleTo(0.15f, 1.0f)}));
        controlLayer->onBtn(5);
    }
    starPulse = 0;
}

void GameSceneLayer::runEnemies() {
    for (int i = int(enemies.size()) - 1; i >= 0; --i) {
        if (i >= int(enemies.size())) continue;
        eng::Ptr<Enemy> e = enemies[size_t(i)];
        e->loop();
        // A scripted walk (the ending's) is never cut short by an enemy.
        const bool catchable = player->moveState != 3 && player->keyReserv.empty();
        if (catchable && player->boundingBox().overlaps(e->boundingBoxSD())) e->contact();
        // The enemy leaves the list after its contact has been handled; the local pointer keeps it
        // valid until here.
        if (e->state == 2) enemies.erase(std::remove(enemies.begin(), enemies.end(), e), enemies.end());
    }
}

// Serves at most one button request per frame, in the order of the chain; the other flags stay set
// for a later frame. The results of the rewarded video are looked at only when no button request
// is waiting.
void GameSceneLayer::keyCheck() {
    GameManager* g = GameManager::sharedManager();
    ControlLayer* c = controlLayer;
    pressedKey = c->pad->heldKey();
    if (c->worldMapRequest) {
        if (g->checkEvSwitch(2) == 1) {
            c->offStar(1);
            g->setEvSwitch(2, 2);
        }
        GameLinks::openWorldMap(this);
        c->worldMapRequest = 0;
    } else if (c->collectionRequest) {
        if (g->starBtn == 1) {
            c->offStar(2);
            g->starBtn = 2;
            g->saveStarBtn();
        }
        CollectionLayer::openOver(this, 0);
        c->collectionRequest = 0;
    } else if (c->mapNameRequest) {
        mapNameShow();
        c->mapNameRequest = 0;
    } else if (c->shareRequest) {
        tweetSend();
        c->shareRequest = 0;
    } else if (c->hintRequest) {
        c->hintRequest = 0;
        eng::engine().audio().playEffect("click.wav");
        addChild(HintMessageLayer::create(), 10000);
    } else {
        if (g->rewordMovieError) {
            Utility2dx::showAlertView(
                Utility2dx::isJpn()
                    ? "動画の取得に失敗しました\n時間をおいて再度お試し下さい\n(動画取得には通信が必要です)"
                    : "Failed\nPlease rechallenge later");
            g->rewordMovieError = 0;
        }
        if (g->rewordGranted) {
            // Cleared before the hint opens, so one grant gives one hint.
            g->rewordGranted = 0;
            showHint();
        }
    }
}

void GameSceneLayer::viewAdjust() {
    if (viewAdjustStopped) return;
    tileMap->setPosition(viewCentredOn(player->position()));
    miniMapLayer->refreshMiniMap();
}

// The map moves under a fixed view. With a view of 320 and a map 640 wide, a player at x 100 gives
// 60, clamped to 0; at 400 it gives -240; at 600 it gives -440, clamped to -320.
eng::Vec2 GameSceneLayer::viewCentredOn(eng::Vec2 p) const {
    const eng::Size size = mapSize();
    float x = kViewSize / 2 - p.x, y = kViewSize / 2 - p.y;
    // Clamp to the map's edges; a map narrower than the view ends up against the view's right edge.
    if (x > 0) x = 0;
    if (x < -(size.width - kViewSize)) x = -(size.width - kViewSize);
    if (y > 0) y = 0;
    if (y < -(size.height - kViewSize)) y = -(size.height - kViewSize);
    return {x, y};
}
