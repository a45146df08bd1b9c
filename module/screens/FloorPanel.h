// The frame the collection panel and the free-mode selection share: a touch-swallowing panel with the nine
// floors and their share of exits, and one floor's list, nine entries to a page, with back and page buttons.
#pragma once

#include <string>

#include "engine/label.h"
#include "engine/layer.h"

class LabelTTFBtn;
class SpriteBtn;

class FloorPanel : public eng::ColorLayer {
  public:
    static constexpr int kMainTag = 100;  // the floor overview
    static constexpr int kSubTag = 101;   // one floor's list
    static constexpr int kPerPage = 9;
    static constexpr float kRowStep = 35.2f;

    // Index of the selected floor's last list page: ceil(n / 9) - 1 (-1 for an empty list).
    int getMaxPage() const;
    virtual eng::Ptr<eng::Layer> getMainLayer() = 0;
    virtual eng::Ptr<eng::Layer> getSubLayer() = 0;

    void pushStationBtn(LabelTTFBtn* button);
    void pushBackBtn(SpriteBtn*);
    void pushBackPageBtn(SpriteBtn*);
    void pushNextPageBtn(SpriteBtn*);

    bool onTouchBegan(eng::Touch&) override { return true; }  // nothing below reacts while the panel is up
    bool claimsEveryTouch() const override { return true; }

    int page = 0;           // page of the floor's list, from 0
    int selectedFloor = 0;  // 0 while the overview shows, 1..9 while a floor's list shows
    int leaving = 0;        // 1 once the panel is on its way out: floor buttons no longer open

  protected:
    // Panel of 320 x `height` points that swallows touches at -500 while on the stage.
    void initPanel(float height);
    // Entries of the selected floor's list.
    virtual int entryCount() const = 0;
    // A child as large as the panel, for the overview or a list.
    eng::Ptr<eng::Layer> panelChild() const;
    // Floor k's text button and its share label at `y`. A floor without exits is dark and shut; one with
    // none found is grey and shut unless `zeroOpens`; one complete is pink.
    LabelTTFBtn* addFloorRow(eng::Node* into, int k, float y, bool zeroOpens);
    // The list's back button and the floor's name as heading.
    void addListHead(eng::Node* into);
    // Position of the i-th entry of the list (0-based, over all pages): 9 to a page from the top.
    eng::Vec2 entryPosition(int i) const;
    // First entry index and one past the last on the current page.
    int pageBegin() const { return page * kPerPage; }
    int pageEnd() const;
    // Page number and the two page buttons, when the list holds more than one page.
    void addPager(eng::Node* into);
    // A picture button of the panel (touch priority -600, blue while pressed) added to `into` at `at`.
    static SpriteBtn* addButton(eng::Node* into, const char* picture, eng::Vec2 at);
    // The close button in the panel's top right corner.
    SpriteBtn* addCloseButton();
    eng::Label* addLabel(eng::Node* into, const std::string& text, float size, eng::Vec2 at) const;
    void showMain();  // replaces whatever is shown with a fresh overview
    void showSub();   // replaces whatever is shown with the selected floor's list
};
