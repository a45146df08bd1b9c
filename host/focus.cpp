// Focus moves chosen by geometry, confirm as a finger's tap, and where the focus rests on a new screen.
#include "host/focus.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "host/overlay.h"

namespace host {

namespace {

constexpr float kRowTolerance = 8;  // points: centres this close in height read as one row

eng::Vec2 centre(const eng::Rect& r) {
    return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2};
}

// Top to bottom, then left to right, as a page is read.
bool readsBefore(const eng::Rect& a, const eng::Rect& b) {
    const eng::Vec2 ca = centre(a), cb = centre(b);
    if (std::fabs(ca.y - cb.y) > kRowTolerance) return ca.y > cb.y;
    return ca.x < cb.x;
}

eng::Vec2 unit(eng::Direction d) {
    switch (d) {
        case eng::Direction::Up:
            return {0, 1};
        case eng::Direction::Down:
            return {0, -1};
        case eng::Direction::Left:
            return {-1, 0};
        case eng::Direction::Right:
            return {1, 0};
        case eng::Direction::None:
            break;
    }
    return {0, 0};
}

// What the dump calls a target: a button's picture or text, else its class.
std::string nameOf(eng::TouchTarget* t) {
    const auto* node = dynamic_cast<const eng::Node*>(t->touchOwner());
    if (!node) return "";
    if (const auto* label = dynamic_cast<const eng::Label*>(node)) return label->string();
    // A picture file's name without its folder (the data folder's differs from run to run).
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node); sprite && sprite->frame()) {
        const std::string& name = sprite->frame()->name;
        return name.substr(name.find_last_of('/') + 1);
    }
    return node->className();
}

}  // namespace

void Focus::refresh() {
    const auto all = eng::engine().touches().focusable();
    presses_.clear();
    hasPad_ = false;
    for (const Candidate& c : all) {
        if (c.spot.kind == eng::FocusSpot::Kind::Press) presses_.push_back(c);
        if (c.spot.kind != eng::FocusSpot::Kind::Pad) continue;
        hasPad_ = true;
        if (c.id != padId_) buttons_ = false;  // a new game scene starts walking again
        padId_ = c.id;
    }

    std::vector<const Candidate*> fresh;
    for (const Candidate& c : presses_)
        if (std::find(seen_.begin(), seen_.end(), c.id) == seen_.end()) fresh.push_back(&c);
    seen_.clear();
    for (const Candidate& c : presses_) seen_.push_back(c.id);

    // A screen's main button takes the focus when it appears (a card's close button shown late too); a
    // button that a window covered gets it back when the window goes.
    const bool freshFirst = std::any_of(fresh.begin(), fresh.end(), [](auto* c) { return c->spot.first; });
    if (!freshFirst && !current()) {
        for (auto it = covered_.rbegin(); it != covered_.rend(); ++it) {
            auto back = std::find_if(fresh.begin(), fresh.end(), [&](auto* c) { return c->id == *it; });
            if (back == fresh.end()) continue;
            at_ = (*back)->id;
            covered_.erase(std::next(it).base(), covered_.end());
            return;
        }
    }
    if (freshFirst || !current()) {
        if (at_ && !current()) {
            if (covered_.size() == kRemembered) covered_.erase(covered_.begin());
            covered_.push_back(*at_);
        }
        std::vector<const Candidate*> every;
        for (const Candidate& c : presses_) every.push_back(&c);
        choose(fresh.empty() ? every : fresh);
    }
}

const Focus::Candidate* Focus::current() const {
    if (!at_) return nullptr;
    for (const Candidate& c : presses_)
        if (c.id == *at_) return &c;
    return nullptr;
}

void Focus::choose(const std::vector<const Candidate*>& among) {
    const Candidate* best = nullptr;
    for (const Candidate* c : among) {
        if (!best || (c->spot.first && !best->spot.first) ||
            (c->spot.first == best->spot.first && readsBefore(c->spot.area, best->spot.area)))
            best = c;
    }
    at_ = best ? std::optional<unsigned>(best->id) : std::nullopt;
}

bool Focus::direction(eng::Direction d) {
    refresh();
    // With nothing to move between, the keys stay what they were: held directions.
    const Candidate* from = current();
    if (walking() || !from) return false;
    shown_ = true;
    const eng::Vec2 c = centre(from->spot.area), u = unit(d);
    // The nearest target in the pressed direction, those within 45 degrees of it before the others; a
    // step aside counts double, so the focus keeps to its row or column.
    const Candidate* best = nullptr;
    bool bestInCone = false;
    float bestScore = 0;
    for (const Candidate& t : presses_) {
        if (t.id == from->id) continue;
        const eng::Vec2 p = centre(t.spot.area);
        const float along = (p.x - c.x) * u.x + (p.y - c.y) * u.y;
        const float aside = std::fabs((p.x - c.x) * u.y - (p.y - c.y) * u.x);
        if (along < 1) continue;
        const bool inCone = aside <= along;
        const float score = along + 2 * aside;
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = &t;
            bestInCone = inCone;
            bestScore = score;
        }
    }
    if (best) at_ = best->id;
    return true;
}

void Focus::confirm() {
    refresh();
    if (walking() || pressing_) return;
    shown_ = true;
    const Candidate* c = current();
    if (!c) return;
    pressing_ = centre(c->spot.area);
    eng::engine().touches().began(kFinger, *pressing_);
}

void Focus::focusKey() {
    refresh();
    shown_ = true;
    if (hasPad_) {
        buttons_ = !buttons_;
        return;
    }
    // Tab walks the buttons in reading order, round to the first again.
    std::vector<const Candidate*> order;
    for (const Candidate& c : presses_) order.push_back(&c);
    std::sort(order.begin(), order.end(),
              [](auto* a, auto* b) { return readsBefore(a->spot.area, b->spot.area); });
    if (order.empty()) return;
    auto it = std::find_if(order.begin(), order.end(), [this](auto* c) { return at_ && c->id == *at_; });
    at_ = (it == order.end() || std::next(it) == order.end()) ? order.front()->id : (*std::next(it))->id;
}

void Focus::afterStep() {
    if (pressing_) {
        eng::engine().touches().ended(kFinger, *pressing_);
        pressing_.reset();
    }
    refresh();
}

std::optional<eng::Rect> Focus::highlight() {
    refresh();
    const Candidate* c = current();
    if (!shown_ || walking() || !c) return std::nullopt;
    return c->spot.area;
}

void FocusRenderer::end() {
    if (std::optional<eng::Rect> r = focus_.highlight()) {
        const eng::Director& d = eng::engine().director();
        const eng::Rect px = d.designToPixels().applyToRect(*r);
        const float unit = px.size.width / std::max(r->size.width, 1.0f);  // pixels per point
        const float gap = 2 * unit, width = 2 * unit;
        outline(inner_,
                {{px.minX() - gap - width, px.minY() - gap - width},
                 {px.size.width + 2 * (gap + width), px.size.height + 2 * (gap + width)}},
                width, kFocusColour);
    }
    inner_.end();
}

Json Focus::dump() {
    refresh();
    Json out = Json::object();
    out.set("mode", walking() ? "walk" : presses_.empty() ? "none" : "buttons");
    out.set("shown", shown_);
    const Candidate* c = current();
    out.set("name", c ? Json(nameOf(c->target)) : Json());
    if (c) {
        const eng::Vec2 p = centre(c->spot.area);
        Json at = Json::array();
        at.push(double(p.x));
        at.push(double(p.y));
        out.set("at", std::move(at));
    } else {
        out.set("at", Json());
    }
    return out;
}

}  // namespace host
