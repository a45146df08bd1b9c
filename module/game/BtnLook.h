// Looks the game scene and the control panel give their buttons: enabled, disabled, marked as new.
#pragma once

class SpriteBtn;

namespace btnlook {

// Pressable again, full colour.
void enable(SpriteBtn* b);
// Ignores presses, dark grey.
void disable(SpriteBtn* b);
// A yellow "star.png" at the button's top right corner, under `tag`.
void addStar(SpriteBtn* b, int tag);

}  // namespace btnlook
