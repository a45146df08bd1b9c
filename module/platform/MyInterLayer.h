// The house interstitial: an ad for one of the maker's other apps, chosen by weight from the maker's
// server, drawn in a window over the first title of a run; and the layer that shows the host's banner.
#pragma once

#include <string>

#include "engine/http.h"
#include "engine/layer.h"
#include "engine/sprite.h"

class SpriteBtn;

// One candidate ad of the remote settings.
struct AdSettingContainer {
    int percent = 0;       // weight in the random choice
    std::string imageUrl;  // the ad's picture (PNG)
    std::string jumpUrl;   // opened when the ad is tapped
};

class MyInterLayer : public eng::Layer {
  public:
    static constexpr int kPriority = -10000;        // the loading screen swallows every touch
    static constexpr int kButtonPriority = -20000;  // the ad and its close button
    static constexpr float kGiveUp = 7.0f;          // seconds until a layer still loading is removed
    static constexpr float kShortest = 1.0f;        // the ad never shows earlier than this

    // Sets up the layer and asks the maker's server for its settings.
    static eng::Ptr<MyInterLayer> create();
    // Removes what a killed write of "adsetting.plist" or "myinter.png" left beside them; at start.
    static void removeInterruptedWrites();
    void initMyInterLayer();

    void gotAdSetting(const eng::HttpResponse& r);
    void gotAdImage(const eng::HttpResponse& r);
    void makeMyInterAd();
    void unlockTimeLock();
    void destroyChecker();
    void pushWindow(SpriteBtn*);
    void pushCloseButton(SpriteBtn*);

    // The chosen candidate: `r` from 0 to the sum of the weights, walked in order. The default ad when
    // nothing has weight.
    static AdSettingContainer choose(const std::vector<AdSettingContainer>& candidates, long long r);
    // The maker's own ad, used when every advertised app is installed.
    static AdSettingContainer defaultAd();
    // The settings file's path on the maker's server for the device language.
    static std::string settingPath();

    bool onTouchBegan(eng::Touch&) override { return true; }
    bool claimsEveryTouch() const override { return true; }
    const char* className() const override { return "MyInterLayer"; }

    int lock = 2;  // conditions still missing: the picture, and one second passed
    eng::Sprite* loadingSprite = nullptr;
    eng::ColorLayer* dimLayer = nullptr;
    std::string jumpUrl;

  private:
    void request(const std::string& url, size_t maxBytes,
                 void (MyInterLayer::*done)(const eng::HttpResponse&));
    void leave(const char* why);
};

// Invisible: shows the host's banner while the game scene is on screen.
class AstaSwitchLayer : public eng::Layer {
  public:
    static eng::Ptr<AstaSwitchLayer> create() { return eng::make<AstaSwitchLayer>(); }
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    const char* className() const override { return "AstaSwitchLayer"; }
};
