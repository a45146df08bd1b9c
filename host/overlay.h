// Host cards drawn over the game: alerts, simulated ads, yes/no questions and the banner strip.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace eng {
class FontBackend;
}

namespace host {

constexpr eng::Color4 kFocusColour{255, 200, 40, 255};  // the focus highlight, on the game and on cards

struct Card {
    std::string text;
    std::vector<std::string> buttons;  // none: a click anywhere closes it (alerts) unless it is timed
    long framesLeft = -1;              // timed cards (ads) close by themselves after this many frames
    // Called once when the card closes: the button index, or -1 when it timed out or was dismissed.
    std::function<void(int)> onClose;
};

// Cards queue up; only the first is shown and it takes every click while it is there.
class Overlay {
  public:
    void push(Card c) {
        cards_.push_back(std::move(c));
        if (cards_.size() == 1) focused_ = 0;
    }
    bool active() const { return !cards_.empty(); }
    const Card* front() const { return cards_.empty() ? nullptr : &cards_.front(); }
    // One host frame: timed cards count down and close.
    void step();
    // A click at window pixels on a w × h window; true when a card took it.
    bool click(eng::Vec2 px, int w, int h);
    // Escape: a question answers its last button ("no"), other untimed cards close.
    void dismiss();
    // Enter or a gamepad's A: a question answers its focused button (first "yes"), other untimed cards
    // close.
    void confirm();
    // The arrows move the focus between a question's buttons (left and right; up and down as well).
    void moveFocus(int by);
    int focused() const { return focused_; }
    void setBanner(bool on) { banner_ = on; }
    bool banner() const { return banner_; }

    // Where things go on a w × h window, in pixels (origin top left).
    struct Layout {
        eng::Rect area;  // the game's area in the window; cards and the banner stay inside it
        eng::Rect card;
        std::vector<eng::Rect> buttons;
        eng::Rect banner;
    };
    Layout layout(int w, int h) const;

  private:
    void close(int button);
    std::deque<Card> cards_;
    int focused_ = 0;  // the front card's focused button
    bool banner_ = false;
};

// A frame of `width` pixels inside `r` (window pixels): the keyboard focus's highlight.
void outline(eng::RenderBackend& to, eng::Rect r, float width, eng::Color4 c);

// A render backend that draws the overlay on top of each finished game frame, then hands over to `inner`.
class OverlayRenderer : public eng::RenderBackend {
  public:
    OverlayRenderer(eng::RenderBackend& inner, Overlay& overlay, eng::FontBackend& fonts)
        : inner_(inner), overlay_(overlay), fonts_(fonts) {}
    void begin(int w, int h, eng::Color4 clear) override;
    void triangles(const eng::Texture* tex, const eng::Vertex* v, int count) override {
        inner_.triangles(tex, v, count);
    }
    void end() override;
    bool readPixels(eng::Image& out) override { return inner_.readPixels(out); }
    // Whether a card's focused button is outlined (hidden while the mouse is in use).
    void setFocusShown(bool on) { focusShown_ = on; }

  private:
    bool focusShown_ = false;
    void rect(eng::Rect r, eng::Color4 c);
    void text(const std::string& s, eng::Rect box, float px, eng::Color4 c);

    eng::RenderBackend& inner_;
    Overlay& overlay_;
    eng::FontBackend& fonts_;
    int w_ = 0, h_ = 0;
    std::map<std::pair<std::string, int>, eng::Ptr<eng::Texture>> textCache_;  // by text and pixel size
};

}  // namespace host
