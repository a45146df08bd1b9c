// Test world for the game scene: a fresh engine and progress state, the fixture maps as the resource root,
// blank one-cell frames for every picture the scene asks for, and a running game scene on a chosen map.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/sprite.h"
#include "game/ControlLayer.h"
#include "game/GameSceneLayer.h"
#include "game/Player.h"
#include "game/SpriteKey.h"
#include "objects/SDObject.h"
#include "state/GameManager.h"

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zarva-game-XXXXXX";
        dir_ = mkdtemp(tmpl);
        GameManager::resetForTests();
        eng::resetEngine();
        eng::device().setQuiet(true);
        eng::device().fixClock(1000);
        eng::files().setWritableDir(dir_);
        eng::files().setRoots({std::string(ZARVA_TEST_DIR) + "/module/game/fixtures"});
        eng::engine().director().setContentScaleFactor(2);
        for (const char* name : kFrames) addFrame(name, 64, 64);
        addFrame("allowkey.png", 128, 128);  // the pad: 64 x 64 points
        for (const char* d : {"u", "d", "l", "r"}) addFrame(std::string("allowkey_") + d + ".png", 128, 128);
    }
    void TearDown() override {
        eng::resetEngine();
        GameManager::resetForTests();
        std::filesystem::remove_all(dir_);
    }

    // A blank frame of w x h pixels.
    static void addFrame(const std::string& name, float w, float h) {
        auto f = eng::make<eng::SpriteFrame>();
        f->rect = {{0, 0}, {w, h}};
        f->originalSize = {w, h};
        f->name = name;
        eng::engine().frames().add(name, f);
    }

    GameManager* gm() { return GameManager::sharedManager(); }

    // Runs a fresh game scene on `mapNumber` and steps one frame so it is on stage.
    GameSceneLayer* start(const std::string& mapNumber) {
        gm()->gateway = mapNumber;
        eng::Director& d = eng::engine().director();
        if (d.runningScene())
            d.replaceScene(GameSceneLayer::scene());
        else
            d.runScene(GameSceneLayer::scene());
        eng::engine().director().step();
        scene_ = gm()->gameScene;
        return scene_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::engine().director().step();
    }
    // Holds a direction on the keyboard for `n` frames, then lets it go.
    void hold(eng::Direction d, int n) {
        eng::input().setHeld(d, true);
        frames(n);
        eng::input().setHeld(d, false);
    }
    // Frames until the player stands still again (at most `limit`).
    int framesUntilIdle(int limit = 100) {
        int n = 0;
        while (player()->moveState != 0 && n < limit) frames(1), ++n;
        return n;
    }
    GameSceneLayer* scene() const { return scene_; }
    Player* player() const { return scene_->player; }
    // Puts the player on the centre of cell (col, row), counted from the bottom left.
    void placePlayer(int col, int row) { player()->setPosition(col * 32 + 16.0f, row * 32 + 16.0f); }

    static std::vector<std::string> logLines(const std::string& part) {
        std::vector<std::string> out;
        for (const std::string& l : eng::device().recentLog())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    static constexpr const char* kFrames[] = {
        "player_f0.png", "player_f1.png", "player_b0.png", "player_b1.png",    "player_l0.png",
        "player_l1.png", "player_r0.png", "player_r1.png", "player_stand.png", "pause.png",
        "button1.png",   "button2.png",   "button3.png",   "button4.png",      "hintBtn.png",
        "sBtn2.png",     "star.png",      "logo_mini.png", "key.png",          "key_s.png"};

    std::string dir_;
    GameSceneLayer* scene_ = nullptr;
};

// A map object whose answers and calls a test sets and counts.
class ProbeObject : public SDObject {
  public:
    static eng::Ptr<ProbeObject> at(GameSceneLayer* scene, eng::Vec2 p, int collision) {
        auto o = eng::make<ProbeObject>();
        o->setFrameName("star.png");
        o->setPosition(p);
        o->initSDObject();
        o->collisionFlg = collision;
        scene->tileMap->addChild(o, 11);
        return o;
    }
    void loop() override { trace.push_back(name + ".loop"); }
    void knock() override { ++knocks; }
    void stamp() override { ++stamps; }
    bool isCanPushMove() override {
        if (canPush) runAction(eng::moveBy(32 / 60.0f, {32, 0}));
        return canPush;
    }
    const char* className() const override { return "ProbeObject"; }

    static inline std::vector<std::string> trace;
    std::string name;
    int knocks = 0, stamps = 0;
    bool canPush = false;
};

// An enemy that records its steps and contacts.
class ProbeEnemy : public Enemy {
  public:
    static eng::Ptr<ProbeEnemy> at(GameSceneLayer* scene, eng::Vec2 p, const std::string& name) {
        auto e = eng::make<ProbeEnemy>();
        e->setFrameName("star.png");
        e->setPosition(p);
        e->initEnemy();
        e->name = name;
        scene->placeEnemy(e);
        return e;
    }
    void loop() override { ProbeObject::trace.push_back(name + ".loop"); }
    void contact() override { ProbeObject::trace.push_back(name + ".contact"); }
    const char* className() const override { return "ProbeEnemy"; }
    std::string name;
};
