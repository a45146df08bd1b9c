// Picture and text buttons: hit test, registration while on stage, and the press/release steps of each kind.
#include "ui/SpriteBtn.h"

#include "engine/engine.h"
#include "engine/texture.h"

namespace {

constexpr eng::Color3 kWhite{255, 255, 255};
constexpr int kLabelBtnPriority = -600;

bool hasPressColor(eng::Color3 c) {
    return c.r != 255;
}

// Inside the node's own content rectangle, edges included, whatever its transform.
bool hitNode(const eng::Node& n, const eng::Touch& t) {
    eng::Vec2 p = n.convertToNodeSpace(t.location);
    eng::Size s = n.contentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

// A whole image file as a frame, so file buttons switch pictures the same way sheet buttons do.
eng::Ptr<eng::SpriteFrame> fileFrame(const std::string& file) {
    eng::Ptr<eng::Texture> tex = eng::engine().textures().get(file);
    if (!tex) return nullptr;
    auto frame = eng::make<eng::SpriteFrame>();
    frame->texture = tex;
    frame->rect = {{0, 0}, {float(tex->width()), float(tex->height())}};
    frame->originalSize = frame->rect.size;
    frame->name = file;
    return frame;
}

// Press and release steps of SpriteBtn and LabelTTFBtn: the listener on the first press and on the release of
// a press, the colour on every press and (when restoring) every release; `look` switches the picture.
template <class Btn, class Look>
void pressSteps(Btn* b, Look look) {
    if (b->disabled || !b->isVisible()) return;
    if (!b->pressed) {
        b->pressed = true;
        look(true);
        if (b->pressListener) b->pressListener(b);
    }
    if (hasPressColor(b->pressColor)) b->setColor(b->pressColor);
}

template <class Btn, class Look>
void releaseSteps(Btn* b, Look look) {
    if (b->disabled || !b->isVisible()) return;
    if (b->pressed) {
        if (b->restoreOnRelease) look(false);
        if (b->releaseListener) b->releaseListener(b);
        b->pressed = false;
    }
    if (hasPressColor(b->pressColor) && b->restoreOnRelease) b->setColor(kWhite);
}

// A focus passes over buttons that would not react to a finger.
template <class Btn>
eng::FocusSpot buttonSpot(const Btn& b) {
    if (b.disabled || !b.isShown()) return {};
    return {eng::FocusSpot::Kind::Press, b.worldBox(), b.focusFirst};
}

template <class Btn>
eng::Ptr<Btn> makeFileButton(const std::string& file, const std::string& pressed, int priority) {
    auto b = eng::make<Btn>();
    b->fromSheet = false;
    b->normalImage = file;
    b->pressedImage = pressed;
    b->touchPriority = priority;
    if (auto frame = fileFrame(file)) b->setFrame(frame);
    return b;
}

}  // namespace

eng::Ptr<SpriteBtn> SpriteBtn::createWithBtnFiles(const std::string& normal, const std::string& pressed,
                                                  int priority) {
    auto b = eng::make<SpriteBtn>();
    b->normalImage = normal;
    b->pressedImage = pressed;
    b->touchPriority = priority;
    b->setFrameName(normal);
    return b;
}

eng::Ptr<SpriteBtn> SpriteBtn::createWithBtnFilesNoSpriteFrame(const std::string& file,
                                                               const std::string& pressed) {
    return makeFileButton<SpriteBtn>(file, pressed, -100);
}

void SpriteBtn::showImage(const std::string& name) {
    if (fromSheet) {
        setFrameName(name);
    } else if (auto frame = fileFrame(name)) {
        setFrame(frame);
    }
}

void SpriteBtn::act(bool disable) {
    disabled = disable;
    if (disable && !pressedImage.empty()) showImage(pressedImage);
    if (!disable) showImage(normalImage);
}

void SpriteBtn::showLook(bool down) {
    if (!pressedImage.empty()) showImage(down ? pressedImage : normalImage);
}

void SpriteBtn::onPress() {
    eng::Ptr<SpriteBtn> keep(this);  // a listener may take the button off the stage
    pressSteps(this, [this](bool down) { showLook(down); });
}

void SpriteBtn::onRelease() {
    eng::Ptr<SpriteBtn> keep(this);
    releaseSteps(this, [this](bool down) { showLook(down); });
}

bool SpriteBtn::hit(const eng::Touch& t) const {
    return hitNode(*this, t);
}

// Hidden and disabled buttons still claim the touches that begin on them; they only do not react.
bool SpriteBtn::onTouchBegan(eng::Touch& t) {
    if (!hit(t)) return false;
    onPress();
    return true;
}

// A press that slides off and ends elsewhere still counts as a release.
void SpriteBtn::onTouchEnded(eng::Touch&) {
    onRelease();
}

eng::FocusSpot SpriteBtn::focusSpot() const {
    return buttonSpot(*this);
}

void SpriteBtn::onEnter() {
    eng::Sprite::onEnter();
    eng::engine().touches().add(this, touchPriority, true);
}

void SpriteBtn::onExit() {
    eng::engine().touches().remove(this);
    eng::Sprite::onExit();
}

eng::Ptr<SpriteBtnSub> SpriteBtnSub::createWithBtnFilesNoSpriteFrame(const std::string& file,
                                                                     const std::string& pressed,
                                                                     int priority) {
    return makeFileButton<SpriteBtnSub>(file, pressed, priority);
}

void SpriteBtnSub::onPress() {
    eng::Ptr<SpriteBtn> keep(this);
    if (disabled || !isVisible() || pressed) return;
    if (hasPressColor(pressColor)) setColor(pressColor);
    pressed = true;
    showLook(true);
    if (pressListener) pressListener(this);
}

void SpriteBtnSub::onRelease() {
    eng::Ptr<SpriteBtn> keep(this);
    if (disabled || !isVisible() || !pressed) return;
    if (hasPressColor(pressColor) && restoreOnRelease) setColor(kWhite);
    if (restoreOnRelease) showLook(false);
    if (releaseListener) releaseListener(this);
    pressed = false;
}

eng::Ptr<LabelTTFBtn> LabelTTFBtn::create(const std::string& text, const std::string& fontName,
                                          float fontSize) {
    auto b = eng::make<LabelTTFBtn>();
    b->setFontName(fontName);
    b->setFontSize(fontSize);
    b->setAlignment(eng::TextAlign::Center);
    b->setString(text);
    return b;
}

void LabelTTFBtn::initLabelTTFBtn() {
    pressListener = nullptr;
    releaseListener = nullptr;
    pressed = false;
    pressColor = kWhite;
    disabled = false;
    restoreOnRelease = true;
    textValue.clear();
}

// A label has no pictures: only the listener and the colour.
void LabelTTFBtn::onPress() {
    eng::Ptr<LabelTTFBtn> keep(this);
    pressSteps(this, [](bool) {});
}

void LabelTTFBtn::onRelease() {
    eng::Ptr<LabelTTFBtn> keep(this);
    releaseSteps(this, [](bool) {});
}

bool LabelTTFBtn::onTouchBegan(eng::Touch& t) {
    if (!hitNode(*this, t)) return false;
    onPress();
    return true;
}

void LabelTTFBtn::onTouchEnded(eng::Touch&) {
    onRelease();
}

eng::FocusSpot LabelTTFBtn::focusSpot() const {
    return buttonSpot(*this);
}

void LabelTTFBtn::onEnter() {
    eng::Label::onEnter();
    eng::engine().touches().add(this, kLabelBtnPriority, true);
}

void LabelTTFBtn::onExit() {
    eng::engine().touches().remove(this);
    eng::Label::onExit();
}
