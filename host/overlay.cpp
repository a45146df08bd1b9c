// Overlay cards: queue, clicks, layout, and their drawing as plain rectangles and text.
#include "host/overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/font.h"
#include "engine/texture.h"

namespace host {

// Needs a card in the queue. The card is moved out and popped before its callback runs, so a
// callback that touches the queue finds this card already gone. `button` is the index pressed, or
// -1 when the card closed without one; the next card starts with its first button focused.
void Overlay::close(int button) {
    Card c = std::move(cards_.front());
    cards_.pop_front();
    focused_ = 0;
    if (c.onClose) c.onClose(button);
}

// Counts down the front card only; those behind it wait with their time intact. A negative
// framesLeft marks a card that stays until the user acts, while one with 60 closes on the 60th
// step.
void Overlay::step() {
    if (cards_.empty() || cards_.front().framesLeft < 0) return;
    if (--cards_.front().framesLeft <= 0) close(-1);
}

// Returns whether the overlay took the click: true whenever a card is up, even if no button was
// hit, so a miss doesn't reach what lies beneath. px must be in the same pixels as w and h.
bool Overlay::click(eng::Vec2 px, int w, int h) {
    if (cards_.empty()) return false;
    const Card& c = cards_.front();
    if (c.framesLeft >= 0) return true;  // an ad runs to its end
    if (c.buttons.empty()) {
        close(-1);
        return true;
    }
    Layout l = layout(w, h);
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        if (l.buttons[i].contains(px)) {
            // close pops the card that c refers to, so nothing after this may read c. The loop
            // runs over l, which holds its own rectangles.
            close(static_cast<int>(i));
            break;
        }
    }
    return true;
}

void Overlay::dismiss() {
    if (cards_.empty() || cards_.front().framesLeft >= 0) return;
    const Card& c = cards_.front();
    // Answers with the last button, so with two buttons the callback gets 1; a card without
    // buttons gets -1. A timed card can't be dismissed.
    close(c.buttons.empty() ? -1 : static_cast<int>(c.buttons.size()) - 1);
}

void Overlay::confirm() {
    if (cards_.empty() || cards_.front().framesLeft >= 0) return;
    close(cards_.front().buttons.empty() ? -1 : focused_);
}

void Overlay::moveFocus(int by) {
    if (cards_.empty()) return;
    const int n = static_cast<int>(cards_.front().buttons.size());
    // Stops at either end instead of wrapping: with three buttons, a step of +1 from 2 stays at 2.
    // The test for n > 0 is needed because clamp requires its lower bound not to exceed the upper.
    if (n > 0) focused_ = std::clamp(focused_ + by, 0, n - 1);
}

// Draws the frame inside r as four strips. The side strips leave out the corners, so a translucent
// colour isn't blended twice there: for a 100 by 50 rectangle and width 3 they are 44 high.
void outline(eng::RenderBackend& to, eng::Rect r, float width, eng::Color4 c) {
    const float w = width;
    const eng::Rect sides[4] = {{{r.minX(), r.minY()}, {r.size.width, w}},
                                {{r.minX(), r.maxY() - w}, {r.size.width, w}},
                                {{r.minX(), r.minY() + w}, {w, r.size.height - 2 * w}},
                                {{r.maxX() - w, r.minY() + w}, {w, r.size.height - 2 * w}}};
    for (const eng::Rect& s : sides) {
        const eng::Vertex v[6] = {{s.minX(), s.minY(), 0, 0, c}, {s.maxX(), s.minY(), 0, 0, c},
                                  {s.maxX(), s.maxY(), 0, 0, c}, {s.minX(), s.minY(), 0, 0, c},
                                  {s.maxX(), s.maxY(), 0, 0, c}, {s.minX(), s.maxY(), 0, 0, c}};
        to.triangles(nullptr, v, 6);
    }
}

// Both click and OverlayRenderer::end take their rectangles from here, so what is drawn and what
// can be hit agree as long as both pass the same size.
Overlay::Layout Overlay::layout(int w, int h) const {
    Layout l;
    // The game's own area, fitted whole and centred as the game is: the bars beside it stay clear.
    const float s = std::min(static_cast<float>(w) / 320.0f, static_cast<float>(h) / 568.0f);
    // At 1280 by 1136, s is min(4, 2) = 2, so the area is 640 by 1136 with ox = 320 and oy = 0.
    const float fw = 320 * s, fh = 568 * s;
    const float ox = (static_cast<float>(w) - fw) / 2, oy = (static_cast<float>(h) - fh) / 2;
    l.area = {{ox, oy}, {fw, fh}};
    l.card = {{ox + fw * 0.1f, oy + fh * 0.32f}, {fw * 0.8f, fh * 0.3f}};
    if (const Card* c = front(); c && !c->buttons.empty()) {
        const float n = static_cast<float>(c->buttons.size());
        const float gap = l.card.size.width * 0.05f;
        // n buttons share the width with n + 1 gaps, one at each edge and one between neighbours.
        // A card 512 wide has gaps of 25.6, which leaves two buttons (512 - 76.8) / 2 = 217.6
        // each.
        const float bw = (l.card.size.width - gap * (n + 1)) / n;
        const float bh = l.card.size.height * 0.22f;
        for (size_t i = 0; i < c->buttons.size(); ++i) {
            l.buttons.push_back(
                {{l.card.minX() + gap + static_cast<float>(i) * (bw + gap), l.card.maxY() - gap - bh},
                 {bw, bh}});
        }
    }
    l.banner = {{ox, oy + fh * 0.93f}, {fw, fh * 0.07f}};
    return l;
}

void OverlayRenderer::begin(int w, int h, eng::Color4 clear) {
    // Kept for end, which is given no size but needs it for the layout and the full-window shade.
    w_ = w;
    h_ = h;
    inner_.begin(w, h, clear);
}

void OverlayRenderer::rect(eng::Rect r, eng::Color4 c) {
    const eng::Vertex v[6] = {{r.minX(), r.minY(), 0, 0, c}, {r.maxX(), r.minY(), 0, 0, c},
                              {r.maxX(), r.maxY(), 0, 0, c}, {r.minX(), r.minY(), 0, 0, c},
                              {r.maxX(), r.maxY(), 0, 0, c}, {r.minX(), r.maxY(), 0, 0, c}};
    inner_.triangles(nullptr, v, 6);
}

void OverlayRenderer::text(const std::string& s, eng::Rect box, float px, eng::Color4 c) {
    // A whole size makes a dependable cache key: 12.6 and 13.2 both become 13 and share one
    // texture.
    const int size = static_cast<int>(std::lround(px));
    auto key = std::make_pair(s, size);
    auto it = textCache_.find(key);
    if (it == textCache_.end()) {
        // Empties the cache as a whole once it holds more than 64 texts. That is harmless to the
        // current call, since `it` is set anew by the emplace below.
        if (textCache_.size() > 64) textCache_.clear();  // countdown texts come and go
        eng::TextStyle style;
        style.font = "Arial-BoldMT";
        style.size = static_cast<float>(size);
        style.maxWidth = box.size.width;
        style.align = eng::TextAlign::Center;
        it = textCache_.emplace(key, eng::make<eng::Texture>(fonts_.render(s, style, 1.0f))).first;
    }
    const eng::Texture* t = it->second.get();
    if (t->width() == 0 || t->height() == 0) return;
    const float tw = static_cast<float>(t->width()), th = static_cast<float>(t->height());
    const float x = box.minX() + (box.size.width - tw) / 2, y = box.minY() + (box.size.height - th) / 2;
    const eng::Vertex v[6] = {{x, y, 0, 0, c}, {x + tw, y, 1, 0, c},      {x + tw, y + th, 1, 1, c},
                              {x, y, 0, 0, c}, {x + tw, y + th, 1, 1, c}, {x, y + th, 0, 1, c}};
    inner_.triangles(t, v, 6);
}

// Adds the overlay after the frame's other drawing and before the inner end, so it lies on top.
// The banner goes first, so a card's shade dims it too.
void OverlayRenderer::end() {
    const auto l = overlay_.layout(w_, h_);
    const float unit = l.area.size.height / 568.0f;  // pixels per design point
    if (overlay_.banner()) {
        rect(l.banner, {40, 40, 48, 230});
        text("Banner ad", l.banner, 12 * unit, {200, 200, 210, 255});
    }
    if (const Card* c = overlay_.front()) {
        rect({{0, 0}, {static_cast<float>(w_), static_cast<float>(h_)}}, {0, 0, 0, 140});
        rect(l.card, {245, 242, 232, 255});
        std::string body = c->text;
        // Rounds up at 60 frames to the second: 61 frames left show 2 s, and 60 down to 1 show 1
        // s.
        if (c->framesLeft >= 0) body += "\n" + std::to_string((c->framesLeft + 59) / 60) + " s";
        eng::Rect textBox = l.card;
        // Ends the text box at the top of the buttons, so the text is centred in the space above
        // them.
        if (!l.buttons.empty()) textBox.size.height = l.buttons.front().minY() - l.card.minY();
        textBox.origin.x += 8 * unit;
        textBox.size.width -= 16 * unit;
        text(body, textBox, 13 * unit, {30, 30, 40, 255});
        for (size_t i = 0; i < l.buttons.size(); ++i) {
            rect(l.buttons[i], {60, 90, 150, 255});
            text(c->buttons[i], l.buttons[i], 13 * unit, {255, 255, 255, 255});
        }
        // The size test also covers a card without buttons, where focused() has nothing to point
        // at.
        if (focusShown_ && size_t(overlay_.focused()) < l.buttons.size())
            outline(inner_, l.buttons[size_t(overlay_.focused())], 3 * unit, kFocusColour);
    }
    inner_.end();
}

}  // namespace host
