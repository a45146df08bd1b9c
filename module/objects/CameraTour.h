// Camera tours: the game halts while the view travels from the player to a distant spot and back, as the
// opening camera pan, the far gate of a button field and the light door show them.
#pragma once

#include <functional>

#include "engine/geometry.h"

class GameSceneLayer;

struct CameraTour {
    eng::Vec2 target;                // the map point brought to the centre of the view
    float before = 0;                // seconds on the player before the view leaves
    float there = 0;                 // seconds of travel to the target
    float atTarget = 0;              // seconds at the target before `arrived` runs
    std::function<void()> arrived;   // what the tour shows happening (may be empty)
    float afterArrived = 0;          // seconds at the target after `arrived`
    float back = 0;                  // seconds of travel back to the player
    float end = 0;                   // seconds on the player before the game goes on
    std::function<void()> finished;  // runs once the view is back and the game released
};

// Halts the scene (waitCount 999), freezes the camera on the player and runs the tour on the tile map; at its
// end the camera follows the player again and the scene runs. The view stays inside the map all the way, as
// the camera keeps it, so the tour shows nothing beyond the map and hands over without a jump. A scene that
// is leaving the map (a warp or a catch has already halted it) gets no tour: what the tour would show happens
// at once, and the game is left to the warp or the catch.
void runCameraTour(GameSceneLayer* scene, CameraTour tour);
