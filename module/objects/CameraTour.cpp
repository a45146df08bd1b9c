// Camera tours: one action sequence on the tile map, bracketed by halting and releasing the scene.
#include "objects/CameraTour.h"

#include <vector>

#include "engine/action.h"
#include "engine/tilemap.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"

// Runs arrived before finished on both paths, at once or as steps of the sequence, skipping an
// empty one. The scene pointer is captured plainly, so the scene must outlive the sequence.
void runCameraTour(GameSceneLayer* scene, CameraTour tour) {
    if (scene->waitCount == GameSceneLayer::kHalted || scene->player->moveState == 3) {
        if (tour.arrived) tour.arrived();
        if (tour.finished) tour.finished();
        return;
    }
    scene->stopViewAdjust();
    scene->waitCount = GameSceneLayer::kHalted;
    // Computed once and used for both the start and the return, so the view ends exactly where it
    // began.
    const eng::Vec2 home = scene->viewCentredOn(scene->player->position());
    scene->tileMap->setPosition(home);
    std::vector<eng::Ptr<eng::Action>> steps = {eng::delay(tour.before),
                                                eng::moveTo(tour.there, scene->viewCentredOn(tour.target)),
                                                eng::delay(tour.atTarget)};
    if (tour.arrived) steps.push_back(eng::callFunc(tour.arrived));
    steps.push_back(eng::delay(tour.afterArrived));
    steps.push_back(eng::moveTo(tour.back, home));
    steps.push_back(eng::delay(tour.end));
    // The scene is released before finished runs, so a wait that the callback sets is not
    // overwritten here.
    steps.push_back(eng::callFunc([scene, finished = tour.finished] {
        scene->resumViewAdjust();
        scene->waitCount = 0;
        if (finished) finished();
    }));
    scene->tileMap->runAction(eng::sequence(steps));
}
