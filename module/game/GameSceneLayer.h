// The in-game screen: one per map visit; loads the map, builds the player, objects, enemies and overlays,
// and runs the per-frame loop and the camera.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/tilemap.h"

class ControlLayer;
class Enemy;
class MiniMapLayer;
class Player;
class SDObject;
class SpriteBtn;

class GameSceneLayer : public eng::Layer {
  public:
    static constexpr int kGuideBtnTag = 1001;
    static constexpr int kMapBtnTag = 1002;
    static constexpr int kBtnStarTag = 1000;  // the "star.png" marker on a scene button
    static constexpr int kMapNameTag = 501;   // the map-name banner
    static constexpr int kHalted = 999;       // waitCount that holds until released
    static constexpr float kViewSize = 320;   // the map view is 320 x 320 points
    static constexpr float kTopBand = 50;     // black band above the map view

    static eng::Ptr<eng::Scene> scene();
    ~GameSceneLayer() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onBackKey() override;
    const char* className() const override { return "GameSceneLayer"; }

    // Scene build helpers.
    static eng::Ptr<eng::Layer> getStatusLay();
    void refreshStatusLay();
    void mapNameShow();
    void mapNameFin(eng::Node* banner);
    void setMapGetEvent();
    void playBGM();
    static int getBgmNo(const std::string& mapNumber);
    void checkEnterArea();

    // Scene buttons: type 1 the guide button, 2 the map button.
    static int getBtnTag(int type);
    void onBtn(int type);
    void offBtn(int type);
    void onStar(int type);
    void offStar(int type);

    // The frame.
    void gameloop(float dt);
    void keyCheck();
    void viewAdjust();
    // The tile-map position that puts `point` at the centre of the map view, held inside the map.
    eng::Vec2 viewCentredOn(eng::Vec2 point) const;
    void stopViewAdjust() { viewAdjustStopped = 1; }
    void resumViewAdjust() { viewAdjustStopped = 0; }
    void onPress_pause(SpriteBtn* button);
    void onPress_s2(SpriteBtn* button);
    void onPress_s1(SpriteBtn* button);
    void showHint();
    void tweetSend();
    // The hint pair for the current progress, and the share text with the player's place.
    static std::pair<std::string, std::string> getHintTexts();
    static std::string getShareText();

    // Message bar and message windows.
    void showMessage(const std::string& text);
    void closeMessage();
    void showMessageFin();
    void closeWindowFin();
    void showEventMes(const std::string& text);
    void showEventMes(const std::string& text, SDObject* owner);
    void showEventMes(const std::string& text, const std::optional<std::string>& secondText, SDObject* owner);
    void showClearMes(const std::string& text, const std::optional<std::string>& secondText, SDObject* owner);

    // Places a new map object or enemy by its flags, or drops it from its array when it must not appear.
    void placeObject(eng::Ptr<SDObject> obj);
    void placeEnemy(eng::Ptr<Enemy> e);

    // The map's size in points.
    eng::Size mapSize() const;

    int touchLock = 0;                  // 1 while an object runs a scripted opening
    int pressedKey = 0;                 // key code read from the controls this frame
    int waitCount = 0;                  // loop wait in frames; 999 halts until cleared
    int viewAdjustStopped = 0;          // 1 freezes the camera
    eng::Layer* buttonLayer = nullptr;  // back, guide (1001) and map (1002) buttons
    eng::Layer* statusLayer = nullptr;  // key icons; none in free mode
    eng::TileMap* tileMap = nullptr;    // parent of the player, enemies, objects and boards
    MiniMapLayer* miniMapLayer = nullptr;
    Player* player = nullptr;
    ControlLayer* controlLayer = nullptr;
    std::vector<eng::Ptr<Enemy>> enemies;      // every live enemy, in creation order
    std::vector<eng::Ptr<SDObject>> objects;   // every live map object, in creation order
    std::vector<eng::Ptr<eng::Layer>> boards;  // the sign boards
    eng::Layer* mapLayer = nullptr;            // the 320 x 320 map view holding tileMap
    eng::ColorLayer* messageBar = nullptr;
    eng::Label* messageLabel = nullptr;
    int starPulse = 0;     // one-shot request to pulse the hint button
    int messageState = 0;  // message bar: 0 hidden, 1 sliding in, 2 shown, 3 close asked while sliding in
    int mapNameShown = 0;  // 1 while the map-name banner is up

  private:
    void loadMap();
    void placeEnemies();
    void placeObjects();
    void placeBoards();
    void addBands();
    void addButtons();
    void applyViewSettings();
    void requestInterstitial();
    SpriteBtn* sceneBtn(int type) const;
    void setBoardsVisible(bool on);
    void runEnemies();
};
