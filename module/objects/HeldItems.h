// Items that are held for good once taken: the three swords (the sword level), the boots, the shovel and the
// eleven tickets (their ticket slots). One table says each one's picture, texts and record.
#pragma once

#include "objects/SDObject.h"

// The rows of the table, in its order.
enum class Held {
    GreenSword,
    RedSword,
    BlackSword,
    Boots,
    Shovel,
    DarkBlueTicket,
    YGreenTicket,
    OrangeTicket,
    BrownTicket,
    GreenTicket,
    RedTicket,
    GrayTicket,
    YellowTicket,
    BlueTicket,
    PinkTicket,
    PurpleTicket,
};

// What taking the item records.
struct HeldItemRow {
    const char* className;
    const char* image;
    const char* line1Ja;
    const char* line1En;
    const char* line2Ja;  // nullptr: no second line
    const char* line2En;
    int sword;  // the sword level it gives (1..3), or 0 for a ticket slot
    int slot;   // the ticket slot it sets (0..6), or -1 for a sword
};

class HeldItem : public SDItem {
  public:
    explicit HeldItem(Held which);
    // Not placed once held, nor in free mode; the picture and the texts are set either way, so a box still
    // hands the item out when it was held already.
    void initSDObject() override;
    void stamp() override;
    const char* className() const override { return row.className; }
    // True when the record of this item is set (the sword level reaches it, or its slot is held).
    bool isHeld() const;

    static const HeldItemRow& rowOf(Held which);
    const HeldItemRow& row;
};

template <Held Which>
class HeldItemOf final : public HeldItem {
  public:
    HeldItemOf() : HeldItem(Which) {}
};

using GreenSword = HeldItemOf<Held::GreenSword>;
using RedSword = HeldItemOf<Held::RedSword>;
using BlackSword = HeldItemOf<Held::BlackSword>;
using Boots = HeldItemOf<Held::Boots>;
using Shovel = HeldItemOf<Held::Shovel>;
using DarkBlueTicket = HeldItemOf<Held::DarkBlueTicket>;
using YGreenTicket = HeldItemOf<Held::YGreenTicket>;
using OrangeTicket = HeldItemOf<Held::OrangeTicket>;
using BrownTicket = HeldItemOf<Held::BrownTicket>;
using GreenTicket = HeldItemOf<Held::GreenTicket>;
using RedTicket = HeldItemOf<Held::RedTicket>;
using GrayTicket = HeldItemOf<Held::GrayTicket>;
using YellowTicket = HeldItemOf<Held::YellowTicket>;
using BlueTicket = HeldItemOf<Held::BlueTicket>;
using PinkTicket = HeldItemOf<Held::PinkTicket>;
using PurpleTicket = HeldItemOf<Held::PurpleTicket>;
