// Layers take touches only while on stage; colour layers fill their rectangle.
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/render.h"

namespace eng {

Layer::Layer() {
    setContentSize(engine().director().winSize());
}

Layer::~Layer() {
    // A tree torn down without onExit (engine reset) must not leave this handler behind.
    if (registered_) {
        if (Engine* e = currentEngine()) e->touches().remove(this);
    }
}

void Layer::registerTouches() {
    engine().touches().add(this, touchPriority_, swallow_);
    registered_ = true;
}

void Layer::unregisterTouches() {
    if (!registered_) return;
    engine().touches().remove(this);
    registered_ = false;
}

void Layer::setTouchEnabled(bool on, int priority, bool swallow) {
    touchEnabled_ = on;
    touchPriority_ = priority;
    swallow_ = swallow;
    if (!isRunning()) return;
    unregisterTouches();
    if (on) registerTouches();
}

FocusSpot Layer::tapSpot() const {
    if (!isShown()) return {};
    return {FocusSpot::Kind::Press, worldBox(), false};
}

void Layer::onEnter() {
    // Registered before the children, so at equal priority a layer is asked before what it holds.
    if (touchEnabled_ && !registered_) registerTouches();
    Node::onEnter();
}

void Layer::onExit() {
    unregisterTouches();
    Node::onExit();
}

ColorLayer::ColorLayer() = default;

Ptr<ColorLayer> ColorLayer::create(Color4 c) {
    auto l = make<ColorLayer>();
    l->setColor4(c);
    return l;
}

Ptr<ColorLayer> ColorLayer::create(Color4 c, float w, float h) {
    auto l = create(c);
    l->setContentSize({w, h});
    return l;
}

void ColorLayer::setColor4(Color4 c) {
    setColor({c.r, c.g, c.b});
    setOpacity(c.a);
}

void ColorLayer::draw(RenderContext& ctx, const Affine& toWorld, Color4 tint) {
    ctx.solid(toWorld, contentSize(), tint);
}

}  // namespace eng
