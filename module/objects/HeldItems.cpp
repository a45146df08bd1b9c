// The held items' table and their one behaviour: placed until held, taken with the item sound.
#include "objects/HeldItems.h"

#include "objects/Items.h"
#include "state/GameManager.h"

namespace {

// Ticket slots are shared by pairs: 0 dark blue and yellow-green, 1 orange and brown, 2 green and red,
// 3 gray and yellow, 4 boots and blue, 5 shovel and pink, 6 purple.
constexpr HeldItemRow kHeldItems[] = {
    {"GreenSword", "sword_g.png", "『グリーンソード』を手に入れた！", "Got a \"Green Sword\" !!",
     "緑スライムを倒せるようになった！", "You can destroy srime !", 1, -1},
    {"RedSword", "sword_r.png", "『レッドソード』を手に入れた！", "Got a \"Red Sword\" !!", nullptr, nullptr,
     2, -1},
    {"BlackSword", "sword_b.png", "『ブラックソード』を手に入れた！", "Got a \"Black Sword\" !!", nullptr,
     nullptr, 3, -1},
    {"Boots", "boots.png", "『ブーツ』を手に入れた！", "Got a \"Boots\" !!", "これでトゲの上を歩けるぞ！",
     nullptr, 0, 4},
    {"Shovel", "shavel.png", "『シャベル』を手に入れた！", "Got a \"Shovel\" !!", nullptr, nullptr, 0, 5},
    {"DarkBlueTicket", "kippu_db.png", "『紺色の切符』を手に入れた！", "Got a \"DarkBlue Ticket\" !!",
     "紺色の改札を通れるようになった！", nullptr, 0, 0},
    {"YGreenTicket", "kippu_k.png", "『黄緑の切符』を手に入れた！", "Got a \"YellowGreen Ticket\" !!",
     nullptr, nullptr, 0, 0},
    {"OrangeTicket", "kippu_o.png", "『橙色の切符』を手に入れた！", "Got a \"Orange Ticket\" !!", nullptr,
     nullptr, 0, 1},
    {"BrownTicket", "kippu_t.png", "『茶色の切符』を手に入れた！", "Got a \"Brown Ticket\" !!", nullptr,
     nullptr, 0, 1},
    {"GreenTicket", "kippu_g.png", "『緑の切符』を手に入れた！", "Got a \"Green Ticket\" !!", nullptr,
     nullptr, 0, 2},
    {"RedTicket", "kippu_r.png", "『赤色の切符』を手に入れた！", "Got a \"Red Ticket\" !!", nullptr, nullptr,
     0, 2},
    {"GrayTicket", "kippu_h.png", "『灰色の切符』を手に入れた！", "Got a \"Gray Ticket\" !!", nullptr,
     nullptr, 0, 3},
    {"YellowTicket", "kippu_y.png", "『黄色の切符』を手に入れた！", "Got a \"Yellow Ticket\" !!", nullptr,
     nullptr, 0, 3},
    {"BlueTicket", "kippu_b.png", "『青の切符』を手に入れた！", "Got a \"Blue Ticket\" !!", nullptr, nullptr,
     0, 4},
    {"PinkTicket", "kippu_p.png", "『桃色の切符』を手に入れた！", "Got a \"Pink Ticket\" !!", nullptr,
     nullptr, 0, 5},
    {"PurpleTicket", "kippu_m.png", "『紫の切符』を手に入れた！", "Got a \"Purple Ticket\" !!", nullptr,
     nullptr, 0, 6},
};
// The enumerator's value is the row index, so rows must stand in the order of Held. The count
// catches a missing or extra row but not two rows that are swapped. It is taken from PurpleTicket,
// so an enumerator added after that one must take its place here.
static_assert(std::size(kHeldItems) == size_t(Held::PurpleTicket) + 1, "one row for each held item");

}  // namespace

const HeldItemRow& HeldItem::rowOf(Held which) {
    return kHeldItems[size_t(which)];
}

// The row is bound by reference to the constant table, so className(), isHeld() and stamp() can
// read it for as long as the item exists.
HeldItem::HeldItem(Held which) : row(rowOf(which)) {}

// Swords compare with >=, so at level 2 both GreenSword (1) and RedSword (2) count as held and
// BlackSword (3) does not. The other rows have sword 0 and ask their slot. Rows that share a slot
// are held together: once slot 2 is set, GreenTicket and RedTicket both answer true.
bool HeldItem::isHeld() const {
    GameManager* g = GameManager::sharedManager();
    return row.sword ? g->swordLevel() >= row.sword : g->checkTicket(row.slot) != 0;
}

void HeldItem::initSDObject() {
    SDItem::initSDObject();
    setFrameName(row.image);
    firstMessage = item::jaEn(row.line1Ja, row.line1En);
    // The second line is assigned only when the current language has one. Boots has a Japanese
    // line but no English one, so in English secondMessage keeps what the base set-up left.
    if (const char* second = item::jaEn(row.line2Ja, row.line2En)) secondMessage = second;
    if (isHeld() || GameManager::sharedManager()->freeMode) doNotPlace = 1;
}

void HeldItem::stamp() {
    SDItem::stamp();
    GameManager* g = GameManager::sharedManager();
    // This is the same choice as in isHeld(), so the record written here is the one read there.
    // BlueTicket has sword 0 and sets slot 4, which Boots reads too.
    if (row.sword)
        g->gainSword(row.sword);
    else
        g->setTicket(row.slot);
    item::playSe("item.wav");
}
