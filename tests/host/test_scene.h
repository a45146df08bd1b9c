// A tiny stand-in game for host tests: one layer that counts taps, shows texts and sends host commands.
#pragma once

#include <string>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "host/host_channel.h"

namespace testgame {

// What the fake entry points were told, read by the tests.
struct Answers {
    // -1 means "never told", which keeps it apart from an answer of 0; rewards and inits are
    // counts and start at 0.
    int rewards = 0, movieError = -1, installed = -1, review = -1, inits = 0;
};
// A static inside an inline function is one object for the whole program, so the entry points and
// the tests see the same answers.
inline Answers& answers() {
    static Answers a;
    return a;
}

// Counts input in public fields and shows its state in labels, so a test can check it directly or
// through the dump. The order in which create() adds the labels is the order tests index the
// dump's texts by.
class TapLayer : public eng::Layer {
  public:
    static eng::Ptr<TapLayer> create() {
        auto l = eng::make<TapLayer>();
        l->setTouchEnabled(true, 0, true);
        l->setBackKeyEnabled(true);
        l->label_ = eng::Label::create("taps 0", "Arial-BoldMT", 20);
        l->label_->setPosition(160, 400);
        l->addChild(l->label_);
        auto hidden = eng::Label::create("hidden", "Arial-BoldMT", 20);
        // The label itself stays visible and only its parent is hidden, which tests that
        // visibility is taken from the ancestors too.
        auto box = eng::Node::create();
        box->setVisible(false);
        box->addChild(hidden);
        l->addChild(box);
        // Random and clock at start: a replay must reproduce them.
        l->addChild(eng::Label::create("roll " + std::to_string(eng::device().randInt(1, 1000000)),
                                       "Arial-BoldMT", 12));
        l->addChild(eng::Label::create("lang " + eng::device().language(), "Arial-BoldMT", 12));
        l->scheduleUpdate();
        return l;
    }
    bool onTouchBegan(eng::Touch&) override { return true; }
    void onTouchMoved(eng::Touch&) override { ++moves; }
    // Counts first, so the label includes this tap. The ends of the screen then send messages: y
    // 520 sends the alert and y 20 asks checkApp, while 40 and 500 themselves do neither.
    void onTouchEnded(eng::Touch& t) override {
        ++taps;
        label_->setString("taps " + std::to_string(taps) + " at " + std::to_string(int(t.location.x)) + "," +
                          std::to_string(int(t.location.y)));
        eng::engine().audio().playEffect("click.wav");
        if (t.location.y > 500) eng::device().messageBox("alert", "top tapped");
        if (t.location.y < 40) {
            eng::device().messageBox("checkApp", "example.installed.app");
            // Reads the answer straight after asking, which works because the host calls
            // checkAppInstall before messageBox returns. This replaces the "taps" text set above.
            label_->setString("installed " + std::to_string(answers().installed));
        }
    }
    void onBackKey() override { eng::device().messageBox("ExitAd", ""); }
    void update(float) override {
        const eng::Direction d = eng::input().held();
        if (d != eng::Direction::None) ++heldFrames;
        // The entry point only raises a counter; the layer notices it on its next update.
        // Remembering the last value seen sets the label once per rise, so later tap texts are not
        // overwritten every frame.
        if (answers().rewards > rewardsSeen) {
            rewardsSeen = answers().rewards;
            label_->setString("rewarded");
        }
    }
    const char* className() const override { return "TapLayer"; }

    int taps = 0, moves = 0, heldFrames = 0, rewardsSeen = 0;

  private:
    eng::Ptr<eng::Label> label_;
};

class App : public eng::AppDelegate {
  public:
    bool onLaunch() override {
        auto scene = eng::Scene::create();
        scene->addChild(TapLayer::create());
        eng::engine().director().runScene(scene);
        return true;
    }
    // Stopping the director also stops the frame count, so frames run in the background do not
    // show in the dump.
    void onBackground() override {
        ++backgrounds;
        eng::engine().director().stopAnimation();
    }
    void onForeground() override { eng::engine().director().startAnimation(); }
    void onEnd() override { ++ends; }
    int backgrounds = 0;
    int ends = 0;
};

// The engine is given this object's address, so it is static and outlives every runner; its counts
// last until entries() zeroes them.
inline App& app() {
    static App a;
    return a;
}

// Null when no scene runs, the scene is empty or its first child is another type. The pointer owns
// nothing, so fetch it again after an engine reset.
inline TapLayer* tapLayer() {
    eng::Scene* s = eng::engine().director().runningScene();
    return s && !s->children().empty() ? dynamic_cast<TapLayer*>(s->children().front().get()) : nullptr;
}

// Entry points that behave like the game's: they store what they were told.
inline host::NativeEntries entries() {
    // Calling entries() starts a new session's bookkeeping, so call it once per runner and read
    // the results before the next call.
    answers() = {};
    app().backgrounds = 0;
    app().ends = 0;
    host::NativeEntries e;
    e.init = [](int, int) {
        // Like the game's start entry: later calls (a re-created drawing context) change nothing.
        if (++answers().inits == 1) eng::runApp(&app());
    };
    // Ends the director directly, without the question the back key asks.
    e.exitGame = [] { eng::engine().director().end(); };
    e.takeReword = [] { ++answers().rewards; };
    e.setMovieError = [](int v) { answers().movieError = v; };
    e.checkAppInstall = [](int v) { answers().installed = v; };
    e.jniSetReviewCnt = [](int v) { answers().review = v; };
    return e;
}

}  // namespace testgame
