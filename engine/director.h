// Director: the fixed-step frame loop, the running scene and its transitions, and the design-to-window
// mapping.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace eng {

class Scene;
class RenderBackend;

enum class ResolutionPolicy { ShowAll };
enum class Transition { None, Fade, CrossFade };

class Director {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // --- display ---
    void setFrameSize(Size pixels);  // the window's drawable size in pixels
    Size frameSize() const { return frameSize_; }
    void setDesignResolution(Size points, ResolutionPolicy policy);
    Size designSize() const { return design_; }
    // The design area in points (show-all: the whole design area is visible, bars outside it).
    Size winSize() const { return design_; }
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    // Pixels per point. A factor that is not positive would size everything to nothing: it is taken as 1.
    // Whole-number scaling: the design area grows only by whole pixels per point (sharp pixels, wider bars);
    // a window smaller than the design size still shrinks it to fit.
    void setIntegerScaling(bool on) { integerScaling_ = on; }
    bool integerScaling() const { return integerScaling_; }
    void setContentScaleFactor(float f) { contentScale_ = f > 0 ? f : 1.0f; }
    float contentScaleFactor() const { return contentScale_; }
    // Window pixels (origin top left) ↔ design points (origin bottom left).
    Vec2 toDesign(Vec2 pixels) const;
    Affine designToPixels() const;
    // The letterboxed viewport in window pixels.
    Rect viewport() const;

    // --- scenes ---
    void runScene(Ptr<Scene> scene);
    void replaceScene(Ptr<Scene> scene, Transition t = Transition::None, float seconds = 0,
                      Color3 fadeColor = {0, 0, 0});
    Scene* runningScene() const;   // the scene on stage (during a transition: the incoming one)
    Scene* outgoingScene() const;  // during a transition: the one leaving, else null
    bool inTransition() const;

    // --- the loop ---
    // One fixed frame: HTTP results, timers, actions, a pending scene change. Does nothing while stopped.
    void step();
    void render(RenderBackend& backend);
    // Where captureFrame() draws a picture of the frame (the screenshot the game shares): a host that draws
    // with the GPU gives its own off-screen target; none (the default) is the software rasteriser. Not
    // owned: its owner clears it before it goes.
    void setCaptureBackend(RenderBackend* b) { capture_ = b; }
    RenderBackend* captureBackend() const { return capture_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    uint64_t frame() const { return frame_; }  // frames stepped so far
    void end() { ended_ = true; }
    bool ended() const { return ended_; }

    // Drops every scene without calling their hooks (engine teardown).
    void shutdown();

    // Delivered to the enabled layers of the running scene; nobody gets it during a transition.
    void backKey();

    // Called right after each frame's logic (runners use it to count frames, hosts to react).
    void setAfterStep(std::function<void()> fn) { afterStep_ = std::move(fn); }

  private:
    struct TransitionState;
    void advanceTransition();
    void applyPendingScene();
    float fitScale() const;  // show-all: the largest scale that shows the whole design area

    Size frameSize_{640, 1136};
    Size design_{320, 568};
    float contentScale_ = 1;
    bool integerScaling_ = false;
    bool animating_ = true;
    std::atomic<bool> ended_{false};  // set by the host's exit entry, possibly from its own thread
    uint64_t frame_ = 0;
    Ptr<Scene> running_;
    Ptr<Scene> next_;
    Transition nextKind_ = Transition::None;  // how next_ comes on stage
    float nextSeconds_ = 0;
    Color3 nextColor_{0, 0, 0};
    std::function<void()> afterStep_;
    RenderBackend* capture_ = nullptr;
    std::shared_ptr<TransitionState> transition_;
};

}  // namespace eng
