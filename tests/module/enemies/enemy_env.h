// Test world for enemies and hazards: the game fixture world with their pictures, a 10 x 10 fixture map
// (entry 1 at cell (1, 1), no "collision" tile at (5, 2)), and the scene changes a catch or a fall ends in.
#pragma once

#include <algorithm>
#include <string>

#include "engine/audio.h"
#include "module/game/game_env.h"

class EnemyTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::files().addRootFront(std::string(ZARVA_TEST_DIR) + "/module/enemies/fixtures");
        for (const char* f : kPictures) addFrame(f, 64, 64);
    }
    static eng::Vec2 cell(int col, int row) { return {col * 32 + 16.0f, row * 32 + 16.0f}; }

    // An enemy of class T on cell (col, row), set up and placed as the scene places the map's enemies.
    template <class T>
    T* spawn(int col, int row) {
        auto e = eng::make<T>();
        e->setPosition(cell(col, row));
        e->initEnemy();
        scene()->placeEnemy(e);
        return e.get();
    }
    // One step in direction `d`, then frames until the player stands still.
    void step(eng::Direction d) {
        hold(d, 1);
        framesUntilIdle();
    }
    static std::string screen() {
        eng::Scene* s = eng::engine().director().runningScene();
        return s && !s->children().empty() ? s->children().front()->className() : "";
    }
    // Frames until `layer` names the running scene's layer and no transition runs (at most `limit`).
    int framesUntilOnStage(const std::string& layer, int limit = 600) {
        int n = 0;
        while ((screen() != layer || eng::engine().director().inTransition()) && n < limit) frames(1), ++n;
        return n;
    }
    // Frames until the warp scene has taken over from this game scene (at most `limit`).
    int framesUntilWarp(int limit = 600) {
        int n = 0;
        while (screen() != "WarpSceneLayer" && n < limit) frames(1), ++n;
        return n;
    }
    // After a restart: the next game scene on stage, and the fixture's view of it.
    void arrive() {
        framesUntilOnStage("GameSceneLayer");
        scene_ = gm()->gameScene;
    }
    static int played(const std::string& effect) {
        const auto& all = eng::engine().audio().effectsPlayed();
        return int(std::count(all.begin(), all.end(), effect));
    }
    template <class T>
    int countOf() const {
        return int(std::count_if(scene()->enemies.begin(), scene()->enemies.end(),
                                 [](const auto& e) { return dynamic_cast<T*>(e.get()) != nullptr; }));
    }

    static constexpr const char* kPictures[] = {
        "sura0_g.png",      "sura1_g.png",     "sura0_r.png",   "sura1_r.png",        "sura0_b.png",
        "sura1_b.png",      "hari0.png",       "hari1.png",     "hari2.png",          "obake0.png",
        "obake1.png",       "obake_death.png", "nezumi1.png",   "nezumi2.png",        "pole3.png",
        "icepale.png",      "breakPale.png",   "debris.png",    "debris_red.png",     "lance0.png",
        "lance1.png",       "lance2.png",      "lance3.png",    "lance4.png",         "fallholl.png",
        "hibi.png",         "moyai.png",       "grave_red.png", "grave_red_side.png", "block_up_b.png",
        "block_down_b.png", "shavel.png"};
};
