// Test world for items, boxes, gates and doors: the puzzles' test world with the pictures of the items, the
// fixture maps of this folder, and the player's steps, the message window and its taps.
#pragma once

#include <string>

#include "game/EventMesLayer.h"
#include "module/objects/puzzle_env.h"
#include "objects/SDObjectData.h"

class ItemTest : public PuzzleTest {
  protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        eng::files().addRootFront(std::string(ZARVA_TEST_DIR) + "/module/objects/fixtures");
        for (const char* f : kItemFrames) addFrame(f, 64, 64);
        addFrame("hachi.png", 48, 56);
        addFrame("holly.png", 40, 80);
        for (const char* c : {"o", "db", "h", "g", "k", "t", "r", "y", "b", "p", "m"}) {
            addFrame(std::string("gatex_") + c + ".png", 64, 64);
            addFrame(std::string("gatey_") + c + ".png", 64, 128);
            addFrame(std::string("gateys_") + c + ".png", 64, 96);
            addFrame(std::string("kippu_") + c + ".png", 64, 64);
        }
        gm()->setEvSwitch(0, 1);  // the opening was seen
    }
    // Map 9948: 10 x 10 open cells, the player arriving at (0, 0); along the bottom row key 2000 (2, 0),
    // drop 1 (3, 0), crystal 2 (4, 0), a yellow-green ticket (5, 0) and star 1 (6, 0).
    void startOpen() { start("994801"); }
    static eng::Vec2 cell(int col, int row) { return {col * 32 + 16.0f, row * 32 + 16.0f}; }

    // The factory's object for an entry at (col, row), placed as the scene places it (or left off).
    eng::Ptr<SDObject> put(const char* name, const char* param, int col, int row) {
        eng::Ptr<SDObject> o = SDObjectData::getSDObject(name, param, cell(col, row));
        if (o) scene()->placeObject(o);
        return o;
    }
    // The first object of the scene of class `name`, or none.
    SDObject* first(const std::string& name) const {
        for (const auto& o : scene()->objects)
            if (o->className() == name) return o.get();
        return nullptr;
    }

    // One step of the player: the key for a frame, then frames until the step is over.
    void step(eng::Direction d) {
        hold(d, 1);
        framesUntilIdle();
    }

    EventMesLayer* window() const {
        for (const auto& c : scene()->children())
            if (auto* w = dynamic_cast<EventMesLayer*>(c.get())) return w;
        return nullptr;
    }
    // The text the open window shows, "" when none is open.
    std::string windowText() const {
        EventMesLayer* w = window();
        auto* l = w ? dynamic_cast<eng::Label*>(w->childByTag(EventMesLayer::kTextTag)) : nullptr;
        return l ? l->string() : "";
    }
    // Taps through every page of the open window, each tap as soon as the window takes it; returns with
    // the window sliding away and its owner told.
    void closeWindow() {
        for (int page = 0; page < 3; ++page) {
            EventMesLayer* w = window();
            if (!w) return;
            for (int i = 0; i < 300 && !w->acceptTouch; ++i) frames(1);
            const bool last = !w->secondText;
            eng::engine().touches().began(1, {160, 100});
            eng::engine().touches().ended(1, {160, 100});
            frames(1);
            if (last) return;
        }
    }

    static constexpr const char* kItemFrames[] = {
        "crystal.png",  "boots.png",   "shavel.png",  "mapItem.png", "tbox.png",         "tbox_o.png",
        "hachibox.png", "rain0.png",   "rain1.png",   "rain2.png",   "rain3.png",        "rain4.png",
        "sword_g.png",  "sword_r.png", "sword_b.png", "door.png",    "arrowGuide_x.png", "arrowGuide_y.png"};
};
