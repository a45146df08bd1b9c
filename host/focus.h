// Keyboard and gamepad focus: the arrows move it between what a finger could press, confirm presses it
// with a touch at its centre, and in the game scene the arrows walk until the focus key asks for buttons.
#pragma once

#include <optional>
#include <vector>

#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/touch.h"
#include "host/json.h"

namespace host {

class Focus {
  public:
    // A direction key pressed: true when the focus took it (there are buttons to move between and no
    // walking); otherwise it holds the direction as before.
    bool direction(eng::Direction d);
    // Presses the focused target: a touch down now and up after the next step, through the dispatcher.
    void confirm();
    // The focus key (Tab): in the game scene from walking to the buttons and back; elsewhere the next
    // button in reading order.
    void focusKey();
    // After each step: lets go of a confirm's touch and follows what appeared or went.
    void afterStep();
    // The mouse moved: the highlight hides until a key is used again.
    void hide() { shown_ = false; }
    // The focused target's area (design points) while the highlight shows.
    std::optional<eng::Rect> highlight();
    // mode ("walk", "buttons" or "none"), shown, the focused target's name and centre (dump section).
    Json dump();

    static constexpr int kFinger = 0;  // the confirm's touch is the one finger's

  private:
    using Candidate = eng::TouchDispatcher::Focusable;
    void refresh();
    bool walking() const { return hasPad_ && !buttons_; }
    const Candidate* current() const;
    void choose(const std::vector<const Candidate*>& among);

    std::vector<Candidate> presses_;  // what can be pressed now, in the dispatcher's order
    std::vector<unsigned> seen_;      // their ids at the last refresh, to tell what is new
    std::optional<unsigned> at_;      // the focused target's id
    std::vector<unsigned> covered_;   // focused targets a window took the focus from, newest last
    static constexpr size_t kRemembered = 8;
    bool hasPad_ = false;   // a direction pad a finger could reach: the game scene
    unsigned padId_ = 0;    // the last pad seen (a window over it keeps the focus key's choice)
    bool buttons_ = false;  // the focus key moved the focus onto the game scene's buttons
    bool shown_ = false;
    std::optional<eng::Vec2> pressing_;  // a confirm's touch, let go after the next step
};

// Draws the focus highlight over each finished game frame, then hands over to `inner` (which may add the
// host's cards on top).
class FocusRenderer : public eng::RenderBackend {
  public:
    FocusRenderer(eng::RenderBackend& inner, Focus& focus) : inner_(inner), focus_(focus) {}
    void begin(int w, int h, eng::Color4 clear) override { inner_.begin(w, h, clear); }
    void triangles(const eng::Texture* tex, const eng::Vertex* v, int count) override {
        inner_.triangles(tex, v, count);
    }
    void end() override;
    bool readPixels(eng::Image& out) override { return inner_.readPixels(out); }

  private:
    eng::RenderBackend& inner_;
    Focus& focus_;
};

}  // namespace host
