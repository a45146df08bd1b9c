// Director: the fixed-step frame, scene changes with fade and cross-fade, and the show-all window mapping.
#include "engine/director.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/http.h"
#include "engine/layer.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/touch.h"

namespace eng {

struct Director::TransitionState {
    Ptr<Scene> out, in;
    Transition kind;
    int frames;    // the whole transition, in frames
    int done = 0;  // frames advanced so far
    Color3 color;
    float progress() const { return static_cast<float>(done) / static_cast<float>(frames); }
};

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
}

void Director::setDesignResolution(Size points, ResolutionPolicy) {
    if (points.width > 0 && points.height > 0) design_ = points;
}

float Director::fitScale() const {
    const float fit = std::min(frameSize_.width / design_.width, frameSize_.height / design_.height);
    return integerScaling_ && fit >= 1 ? std::floor(fit) : fit;
}

Size Director::visibleSize() const {
    return design_;
}

Vec2 Director::visibleOrigin() const {
    return {0, 0};
}

Rect Director::viewport() const {
    float s = fitScale();
    Size v{design_.width * s, design_.height * s};
    return {{(frameSize_.width - v.width) / 2, (frameSize_.height - v.height) / 2}, v};
}

Affine Director::designToPixels() const {
    float s = fitScale();
    Rect vp = viewport();
    // Window pixels grow downwards from the top left; design points grow upwards from the bottom left.
    return {s, 0, 0, -s, vp.origin.x, vp.origin.y + design_.height * s};
}

Vec2 Director::toDesign(Vec2 pixels) const {
    return designToPixels().inverse().apply(pixels);
}

void Director::runScene(Ptr<Scene> scene) {
    if (!scene) return;
    if (running_ || transition_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Ptr<Scene> scene, Transition t, float seconds, Color3 fadeColor) {
    if (!scene) return;
    next_ = std::move(scene);
    nextKind_ = t;
    nextSeconds_ = seconds;
    nextColor_ = fadeColor;
}

Scene* Director::runningScene() const {
    return running_.get();
}

Scene* Director::outgoingScene() const {
    return transition_ ? transition_->out.get() : nullptr;
}

bool Director::inTransition() const {
    return transition_ != nullptr;
}

void Director::shutdown() {
    transition_.reset();
    next_ = nullptr;
    running_ = nullptr;
}

void Director::step() {
    if (!animating_) return;
    Engine& e = engine();
    e.http().poll();
    e.device.advanceClock(1.0 / 60.0);  // moves only a fixed clock; in double, so long runs keep time
    e.scheduler().step(kFrameTime);
    e.actions().step(kFrameTime);
    advanceTransition();
    applyPendingScene();
    ++frame_;
    e.input.endFrame();
    if (afterStep_) afterStep_();
}

void Director::advanceTransition() {
    if (!transition_ || ++transition_->done < transition_->frames) return;
    std::shared_ptr<TransitionState> t = std::move(transition_);
    engine().touches().setEnabled(true);
    t->out->onExit();
    t->in->onEnterTransitionDidFinish();
}

void Director::applyPendingScene() {
    // A change asked for during a transition waits until that one has finished.
    if (!next_ || transition_) return;
    Ptr<Scene> in = std::move(next_);
    next_ = nullptr;
    Ptr<Scene> out = running_;
    if (in == out) return;
    running_ = in;
    int frames = static_cast<int>(std::lround(nextSeconds_ / kFrameTime));
    if (!out || nextKind_ == Transition::None || frames <= 0) {
        if (out) {
            out->onExitTransitionDidStart();
            out->onExit();
        }
        in->onEnter();
        in->onEnterTransitionDidFinish();
        return;
    }
    transition_ =
        std::make_shared<TransitionState>(TransitionState{out, in, nextKind_, frames, 0, nextColor_});
    // Neither scene takes input while they change over: a second tap must not start a second change.
    engine().touches().setEnabled(false);
    out->onExitTransitionDidStart();
    in->onEnter();
}

namespace {
void visitScene(Scene* s, RenderContext& ctx, uint8_t opacity) {
    if (s) s->visit(ctx, Affine{}, opacity, Color3{});
}

uint8_t toByte(float f) {
    return static_cast<uint8_t>(std::clamp(std::lround(f * 255.0f), 0L, 255L));
}

// Solid rectangle straight in window pixels (the letterbox bars).
void pixelRect(RenderBackend& b, Rect r, Color4 c) {
    if (r.size.width <= 0 || r.size.height <= 0) return;
    Vertex v[6] = {{r.minX(), r.minY(), 0, 0, c}, {r.maxX(), r.minY(), 0, 0, c},
                   {r.minX(), r.maxY(), 0, 0, c}, {r.maxX(), r.minY(), 0, 0, c},
                   {r.maxX(), r.maxY(), 0, 0, c}, {r.minX(), r.maxY(), 0, 0, c}};
    b.triangles(nullptr, v, 6);
}
}  // namespace

void Director::render(RenderBackend& backend) {
    int w = static_cast<int>(frameSize_.width), h = static_cast<int>(frameSize_.height);
    backend.begin(w, h, {0, 0, 0, 255});
    RenderContext ctx(backend, designToPixels());
    if (transition_) {
        const TransitionState& t = *transition_;
        float p = t.progress();
        if (t.kind == Transition::Fade) {
            // Out to the colour over the first half, in from it over the second.
            bool first = p < 0.5f;
            visitScene(first ? t.out.get() : t.in.get(), ctx, 255);
            float cover = first ? p * 2 : (1 - p) * 2;
            ctx.solid(Affine{}, design_, {t.color.r, t.color.g, t.color.b, toByte(cover)});
        } else {
            visitScene(t.out.get(), ctx, 255);
            visitScene(t.in.get(), ctx, toByte(p));
        }
    } else {
        visitScene(running_.get(), ctx, 255);
    }
    // Whatever strays outside the design area stays hidden behind the bars.
    Rect vp = viewport();
    Color4 black{0, 0, 0, 255};
    pixelRect(backend, {{0, 0}, {vp.minX(), frameSize_.height}}, black);
    pixelRect(backend, {{vp.maxX(), 0}, {frameSize_.width - vp.maxX(), frameSize_.height}}, black);
    pixelRect(backend, {{vp.minX(), 0}, {vp.size.width, vp.minY()}}, black);
    pixelRect(backend, {{vp.minX(), vp.maxY()}, {vp.size.width, frameSize_.height - vp.maxY()}}, black);
    backend.end();
}

void Director::backKey() {
    if (!running_ || transition_) return;  // as with touches, nobody answers while scenes change over
    // Gathered first: a handler may change the tree or the scene.
    std::vector<Ptr<Layer>> layers;
    std::vector<Node*> stack{running_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* l = dynamic_cast<Layer*>(n); l && l->isBackKeyEnabled()) layers.emplace_back(l);
        const auto& kids = n->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
    }
    Scene* scene = running_.get();
    for (auto& l : layers) {
        if (l->isBackKeyEnabled() && l->isRunning() && running_.get() == scene) l->onBackKey();
    }
}

}  // namespace eng
