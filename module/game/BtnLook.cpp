// Looks the game scene and the control panel give their buttons.
#include "game/BtnLook.h"

#include "engine/sprite.h"
#include "ui/SpriteBtn.h"

namespace btnlook {

void enable(SpriteBtn* b) {
    b->act(false);
    b->setColor({255, 255, 255});
}

void disable(SpriteBtn* b) {
    b->act(true);
    b->setColor({70, 70, 70});
}

void addStar(SpriteBtn* b, int tag) {
    auto star = eng::Sprite::createWithFrameName("star.png");
    star->setColor({255, 255, 0});
    star->setScale(0.6f);
    star->setPosition(b->contentSize().width * 0.9f, b->contentSize().height * 0.95f);
    b->addChild(star, 0, tag);
}

}  // namespace btnlook
