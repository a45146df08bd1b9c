// Floor switches that lower (or, for the one of 7002, swap) the raisable blocks they build around
// themselves. Every type is one row of a table: its class name, its blocks and what sets its record.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "engine/ref.h"
#include "objects/RaisableBlock.h"
#include "objects/SDObjectData.h"

class BlockSwt : public SDObject {
  public:
    // One block of a switch, in tiles from the switch (+x right, +y up).
    struct Piece {
        enum Kind {
            red,        // raised until pressed, then lowered
            blue,       // the same in blue
            blueRises,  // blue, lowered until pressed, then raised
        };
        int dx, dy;
        Kind kind = red;
    };
    // What tells one switch type from another.
    struct Layout {
        const char* type;       // type name in the map files
        const char* className;  // the class the type stands for
        std::initializer_list<Piece> pieces;
        bool hidden = false;    // never shown, never culled (it stands where no one steps)
        int fixedEventNo = -1;  // the record it keeps itself, or -1 to take its type's (getBlockSwtEventNo)
    };

    // The factory's maker of every switch type: the layout of the entry's name, the event number, set-up.
    static eng::Ptr<SDObject> make(const SDObjectData::Entry& entry);
    // The layout of a type name, or none.
    static const Layout* layoutFor(const char* type);
    static std::span<const Layout> layouts();

    explicit BlockSwt(const Layout& layout) : layout_(&layout) {}

    // Builds the blocks and restores a recorded press; in free mode nothing of the puzzle exists.
    void initSDObject() override;
    // The player stepped on it: record the press, hold the player, count down.
    void stamp() override;
    // At the end of the count the blocks change and the player goes on.
    void loop() override;
    // A recorded press: the blocks come up changed and the switch is not placed.
    void eventFinishCheck();
    const char* className() const override { return layout_->className; }

    static constexpr int kCountdown = 60;  // frames from the press to the blocks' change

    int eventNo = 0;                                 // the event switch that records the press
    const char* onImageName = "switch_on.png";       // shown once pressed
    int pressed = 0;                                 // 1 after the first press
    int countdown = 0;                               // frames left until the blocks change; 0 idle
    std::vector<eng::Ptr<RaisableBlock>> blockList;  // the switch's blocks, in creation order
    const Layout& layout() const { return *layout_; }

  private:
    // Every block to its pressed state: the raised ones sink, the sunk ones rise.
    void changeBlocks();
    const Layout* layout_;
};
