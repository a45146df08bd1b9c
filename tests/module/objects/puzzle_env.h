// Test world for switches, puzzles and scripted objects: the game scene's test world with the pictures they
// show, objects built by type name through the factory at a cell of the open 40 x 30 fixture map, and a few
// questions about what stands on the map and what was played.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "module/game/game_env.h"
#include "objects/SDObjectData.h"

class PuzzleTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const char* c : {"r", "b"})
            for (const char* s : {"up", "middle", "down"})
                addFrame(std::string("block_") + s + "_" + c + ".png", 64, 64);
        for (const char* f : kPuzzleFrames) addFrame(f, 64, 64);
        for (int n = 0; n < 4; ++n) addFrame("light" + std::to_string(n) + ".png", 64, 64);
        for (int n = 1; n <= 9; ++n) addFrame("puzzle" + std::to_string(n) + ".png", 64, 64);
    }
    // Builds the map entry `type` at `at` through the factory and places it as the scene does.
    template <class T>
    T* build(const char* type, eng::Vec2 at) {
        auto o = SDObjectData::getSDObject(type, "", at);
        EXPECT_NE(o, nullptr) << type;
        if (!o) return nullptr;
        scene()->placeObject(o);
        kept_ = o;
        return static_cast<T*>(o.get());
    }
    // Sprites on the tile map showing `frame`.
    std::vector<eng::Sprite*> mapSprites(const std::string& frame) const {
        std::vector<eng::Sprite*> out;
        for (const auto& c : scene()->tileMap->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->isFrame(frame)) out.push_back(s);
        return out;
    }
    // Map objects of a class, in array order.
    std::vector<SDObject*> objectsOf(const std::string& className) const {
        std::vector<SDObject*> out;
        for (const auto& o : scene()->objects)
            if (className == o->className()) out.push_back(o.get());
        return out;
    }
    static eng::Vec2 tiles(eng::Vec2 from, int dx, int dy) {
        return from + eng::Vec2{dx * 32.0f, dy * 32.0f};
    }
    // Whether `o` is in the scene's `objects`.
    bool placed(const SDObject* o) const {
        return std::any_of(scene()->objects.begin(), scene()->objects.end(),
                           [&](const auto& p) { return p.get() == o; });
    }
    // How often `sound` has been played so far.
    static int played(const std::string& sound) {
        const auto& all = eng::engine().audio().effectsPlayed();
        return int(std::count(all.begin(), all.end(), sound));
    }
    // A fresh story: every event switch 0 (the manager itself stays, as running scenes point into it).
    void clearSwitches() {
        for (int i = 0; i < 100; ++i) gm()->setEvSwitch(i, 0);
    }

    // The open map, the player on cell (5, 5).
    void startOpen() {
        start("990201");
        placePlayer(5, 5);
    }
    static eng::Vec2 cell(int col, int row) { return {col * 32 + 16.0f, row * 32 + 16.0f}; }
    // The factory's object for `name` at cell (col, row), placed as the scene places it (or dropped).
    eng::Ptr<SDObject> build(const char* name, const char* param, int col, int row) {
        eng::Ptr<SDObject> o = SDObjectData::getSDObject(name, param, cell(col, row));
        if (o) scene()->placeObject(o);
        return o;
    }
    // The live objects (or enemies) of class T, in array order.
    template <class T>
    std::vector<T*> all() const {
        return ofClass<T>(scene()->objects);
    }
    template <class T>
    std::vector<T*> enemiesOf() const {
        return ofClass<T>(scene()->enemies);
    }
    template <class T, class Array>
    static std::vector<T*> ofClass(const Array& array) {
        std::vector<T*> out;
        for (const auto& o : array)
            if (auto* t = dynamic_cast<T*>(o.get())) out.push_back(t);
        return out;
    }
    // The player ends a step on cell (col, row).
    void stepOn(int col, int row) {
        placePlayer(col, row);
        player()->stampCheck();
    }
    // Steps from the player's cell by `d`, one cell, and waits until the player stands again.
    void step(eng::Direction d) {
        hold(d, 1);
        framesUntilIdle();
    }
    // Sounds played from now on: `sounds()` lists them.
    void markSounds() { mark_ = eng::engine().audio().effectsPlayed().size(); }
    std::vector<std::string> sounds() const {
        const auto& all = eng::engine().audio().effectsPlayed();
        return {all.begin() + long(std::min(mark_, all.size())), all.end()};
    }

    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    static constexpr const char* kPuzzleFrames[] = {
        "switch_off.png",    "switch_on.png",     "lightout_off.png",  "lightout_on.png",
        "eyeblock_off.png",  "eyeblock_on.png",   "eyefloor_top.png",  "eyefloor_bottom.png",
        "door_light.png",    "door_light_u.png",  "door_light_l.png",  "door_light_r.png",
        "door_light_d.png",  "light_btn.png",     "colorsw_w_off.png", "colorsw_r_off.png",
        "colorsw_p_off.png", "colorsw_b_off.png", "colorsw_y_off.png", "pole_pink.png",
        "pole_yellow.png",   "obake0.png",        "obake1.png",        "nezumi1.png",
        "nezumi2.png",       "grave_break.png",   "grave.png",         "gblock_up.png",
        "gblock_right.png",  "light_hint.png",    "puzzleHoll.png",    "tbox.png",
        "tbox_o.png"};

    eng::Ptr<SDObject> kept_;  // the last object built by type and point, kept alive when it was not placed

  private:
    size_t mark_ = 0;
};
