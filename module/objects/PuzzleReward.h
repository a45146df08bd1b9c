// What a solved puzzle hands out: a treasure box placed beside it, dropped in when it appears in play.
#pragma once

#include "engine/geometry.h"

// A box of `code` at `position` on the running scene's tile map at z-order `z`; with `dropIn` it falls the
// last 10 points with "star.wav", as a reward that appears in play does.
void placeRewardBox(int code, eng::Vec2 position, int z, bool dropIn);
