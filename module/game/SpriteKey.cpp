// The direction pad: a square split along its diagonals into four triangles, one per direction.
#include "game/SpriteKey.h"

#include "engine/engine.h"
#include "engine/input.h"

namespace {

// Pad picture for each key code 0..4.
const char* const kImages[5] = {"allowkey.png", "allowkey_u.png", "allowkey_d.png", "allowkey_l.png",
                                "allowkey_r.png"};

int keyOf(eng::Direction d) {
    switch (d) {
        case eng::Direction::Up:
            return 1;
        case eng::Direction::Down:
            return 2;
        case eng::Direction::Left:
            return 3;
        case eng::Direction::Right:
            return 4;
        case eng::Direction::None:
            break;
    }
    return 0;
}

}  // namespace

eng::Ptr<SpriteKey> SpriteKey::create() {
    auto k = eng::make<SpriteKey>();
    k->initSpriteKey();
    return k;
}

void SpriteKey::initSpriteKey() {
    setFrameName(kImages[0]);
    key = 0;
}

void SpriteKey::onEnter() {
    eng::Sprite::onEnter();
    eng::engine().touches().add(this, kTouchPriority, false);
    scheduleUpdate();
}

void SpriteKey::onExit() {
    eng::engine().touches().remove(this);
    eng::Sprite::onExit();
}

eng::FocusSpot SpriteKey::focusSpot() const {
    if (!isShown()) return {};
    return {eng::FocusSpot::Kind::Pad, worldBox(), false};
}

int SpriteKey::keyAt(eng::Vec2 p) const {
    const float w = contentSize().width, h = contentSize().height;
    if (p.x < w / 2) {
        if (p.x > p.y) return 2;
        if (p.x > h - p.y) return 1;
        return 3;
    }
    if (p.x < p.y) return 1;
    if (p.x >= h - p.y) return 4;
    return 2;
}

void SpriteKey::setKey(int k) {
    key = k;
    setFrameName(kImages[k]);
}

// The keyboard and gamepad hold the pad as a finger would; a finger on the pad wins.
void SpriteKey::syncInput() {
    if (touching_) return;
    // A modal window over the pad (the hint offer) holds the keys as it holds the finger.
    const bool covered = eng::engine().touches().covered(kTouchPriority);
    const int k = covered ? 0 : keyOf(eng::input().held());
    if (k == inputKey_) return;
    inputKey_ = k;
    setKey(k);
}

int SpriteKey::heldKey() {
    syncInput();
    return key;
}

void SpriteKey::update(float) {
    syncInput();
}

bool SpriteKey::onTouchBegan(eng::Touch& t) {
    const eng::Vec2 p = convertToNodeSpace(t.location);
    const eng::Size s = contentSize();
    if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
    touching_ = true;
    setKey(keyAt(p));
    return true;
}

void SpriteKey::onTouchMoved(eng::Touch& t) {
    setKey(keyAt(convertToNodeSpace(t.location)));
}

void SpriteKey::onTouchEnded(eng::Touch&) {
    touching_ = false;
    inputKey_ = 0;
    setKey(0);
}

void SpriteKey::onTouchCancelled(eng::Touch&) {
    touching_ = false;
    inputKey_ = 0;
    key = 0;
}
