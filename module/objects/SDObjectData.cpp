// Object factory: the type table (one row per map type name, compared in order), the gate table chosen by
// "param", and the floor switches' event numbers.
#include "objects/SDObjectData.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/device.h"
#include "objects/AllBtn.h"
#include "objects/BlockSwt.h"
#include "objects/Box.h"
#include "objects/ColorBtn.h"
#include "objects/Dia.h"
#include "objects/EyeBlock.h"
#include "objects/FallStone.h"
#include "objects/Falls.h"
#include "objects/FireGrave.h"
#include "objects/FitControllers.h"
#include "objects/Gates.h"
#include "objects/GhostArrowController.h"
#include "objects/HeavyBlocks.h"
#include "objects/HeldItems.h"
#include "objects/Items.h"
#include "objects/LightDoor.h"
#include "objects/LightPuzzles.h"
#include "objects/LightSwitches.h"
#include "objects/MapDecoration.h"
#include "objects/MoveBlocks.h"
#include "objects/ScriptedEvents.h"
#include "objects/SlidingPuzzle.h"
#include "objects/Spawners.h"
#include "objects/Star.h"
#include "objects/Terrain.h"
#include "platform/GameAssert.h"

namespace {

using Row = SDObjectData::ObjectRow;
using GateRow = SDObjectData::GateRow;
using sdpattern::standard;

// Makers of the types whose classes are in the game, named short so the table stays one row a line.
namespace made {
constexpr SDObjectData::Make star = sdpattern::withParam<Star, &Star::initStar>;
constexpr SDObjectData::Make key =
    sdpattern::withParam<Key, static_cast<void (Key::*)(int)>(&Key::initSDObject)>;
constexpr SDObjectData::Make miniKey =
    sdpattern::withParam<MiniKey, static_cast<void (MiniKey::*)(int)>(&MiniKey::initSDObject)>;
constexpr SDObjectData::Make greenSword = standard<GreenSword>;
constexpr SDObjectData::Make redSword = standard<RedSword>;
constexpr SDObjectData::Make blackSword = standard<BlackSword>;
constexpr SDObjectData::Make drop = sdpattern::withParam<Drop, &Drop::initDrop>;
constexpr SDObjectData::Make crystal = sdpattern::withParam<Crystal, &Crystal::initCrystal>;
constexpr SDObjectData::Make box = sdpattern::withParam<Box, &Box::initBox>;
constexpr SDObjectData::Make greenTicket = standard<GreenTicket>;
constexpr SDObjectData::Make yGreenTicket = standard<YGreenTicket>;
constexpr SDObjectData::Make brownTicket = standard<BrownTicket>;
constexpr SDObjectData::Make redTicket = standard<RedTicket>;
constexpr SDObjectData::Make yellowTicket = standard<YellowTicket>;
constexpr SDObjectData::Make blueTicket = standard<BlueTicket>;
constexpr SDObjectData::Make pinkTicket = standard<PinkTicket>;
constexpr SDObjectData::Make purpleTicket = standard<PurpleTicket>;
constexpr SDObjectData::Make tboxSwitch = standard<TboxSwitch>;
constexpr SDObjectData::Make dia = standard<Dia>;
constexpr SDObjectData::Make door3001 = makeDoor3001;
constexpr SDObjectData::Make door =
    sdpattern::withParam<Door, static_cast<void (Door::*)(int)>(&Door::initSDObject)>;
constexpr SDObjectData::Make lightDoorSwt =
    sdpattern::withParam<LightDoorSwt, static_cast<void (LightDoorSwt::*)(int)>(&LightDoorSwt::initSDObject)>;
constexpr SDObjectData::Make nezumi =
    sdpattern::withParam<NezumiController,
                         static_cast<void (NezumiController::*)(int)>(&NezumiController::initSDObject)>;
constexpr SDObjectData::Make guideX = standard<Guide_onGreenTicket>;
constexpr SDObjectData::Make guideY = standard<Guide_onGreenTicketY>;
}  // namespace made

// Type names in the order they are compared. A row without a maker names a type whose class is not in the
// game yet (the comment says which class and how it is set up); its entries are skipped with one log line.
// The row without a name is where gates are tried: by "param", for any name not matched above it.
// A class that joins the game takes its row's maker from sdpattern: standard<Pole3>,
// withParam<Star, &Star::initStar>; floor switches take BlockSwt::make; rows with extra steps (fitBlock5,
// lockBlock, grave_fire, door_3001) get a small maker of their own beside the class.
constexpr Row kObjects[] = {
    {"guide_x", decoration::guideX},                 // arrow on the floor, story mode only
    {"guide_y", decoration::guideY},                 // arrow on the floor, story mode only
    {"cover", decoration::cover},                    // picture over the map, every mode
    {"eventSwitcher", decoration::eventSwitcher},    // sets a progress flag, story mode only
    {"star", made::star},                            // Star, initStar(star number)
    {"pale3", standard<Pole3>},                      // Pole3
    {"harisound", standard<HariSound>},              // HariSound
    {"grave", standard<Grave>},                      // Grave
    {"break_pale", standard<BreakPale>},             // BreakPale
    {"icepale", standard<IcePale>},                  // IcePale
    {"holl", standard<Holl>},                        // Holl
    {"lance", standard<Lance>},                      // Lance
    {"gameStartEvent", standard<GameStartEvent>},    // GameStartEvent
    {"firstVisit", standard<FirstVisitWestField>},   // FirstVisitWestField
    {"eye", standard<EyeBlock>},                     // EyeBlock
    {"moveBlock", blockrows::moveBlock},             // MoveBlock
    {"doubleBlockCont", fitrows::doubleBlock},       // DoubleBlockController
    {"hachiBlockCont", fitrows::hachiBlock},         // HachiBlockController
    {"colorBtnCont", standard<ColorBtnController>},  // ColorBtnController
    {"fitBlock", standard<FitBlock>},                // FitBlock
    {"fitBlock5", blockrows::fitBlock5},             // FitBlock, not placed once event switch 42 is set
    {"fitBlockCont", fitrows::fitBlock},             // FitBlockController
    {"guide_onGreenTicket", made::guideX},           // Guide_onGreenTicket
    {"guide_onGreenTicketY", made::guideY},          // Guide_onGreenTicketY
    {"blockSwt1000_1", BlockSwt::make},              // BlockSwt1000_1, floor switch
    {"blockSwt1000_2", BlockSwt::make},              // BlockSwt1000_2, floor switch
    {"blockSwt1000", BlockSwt::make},                // BlockSwt1000, floor switch
    {"blockSwt10002", BlockSwt::make},               // BlockSwt10002, floor switch
    {"blockSwt1002", BlockSwt::make},                // BlockSwt1002, floor switch
    {"blockSwt10022", BlockSwt::make},               // BlockSwt10022, floor switch
    {"blockSwt1004", BlockSwt::make},                // BlockSwt1004, floor switch
    {"blockSwt2002", BlockSwt::make},                // BlockSwt2002, floor switch
    {"blockSwt3000", BlockSwt::make},                // BlockSwt3000, floor switch
    {"blockSwt3001", BlockSwt::make},                // BlockSwt3001, floor switch
    {"blockSwt5002", BlockSwt::make},                // BlockSwt5002, floor switch
    {"blockSwt20001", BlockSwt::make},               // BlockSwt20001, floor switch
    {"blockSwt20002", BlockSwt::make},               // BlockSwt20002, floor switch
    {"blockSwt7002", BlockSwt::make},                // BlockSwt7002, standard (it records no event number)
    {"blockSwt8001", BlockSwt::make},                // BlockSwt8001, floor switch
    {"lightBtn", sdpattern::standard<LightController>},  // LightController
    {"oneBlock", blockrows::oneBlock},                   // OneMoveBlock
    {"lockBlock", blockrows::lockBlock},               // OneMoveBlock, then locked and tinted (200, 200, 200)
    {"debri3f", standard<Debri3f>},                    // Debri3f
    {"debli", standard<Debri>},                        // Debri
    {"debli_red", standard<Debri_Red>},                // Debri_Red
    {"debri_three", standard<Debri_Three>},            // Debri_Three
    {"ghostCont", standard<GhostController>},          // GhostController
    {"ghostCont2", standard<GhostController2>},        // GhostController2
    {"lightDoorCont", standard<LightDoorController>},  // LightDoorController
    {"lightDoorSwt", made::lightDoorSwt},                               // LightDoorSwt by switch number
    {"lightsOutCont", sdpattern::standard<LightsOutController>},        // LightsOutController
    {"puzzleCont", sdpattern::standard<PuzzleController>},              // PuzzleController
    {"blackSwt", standard<BlackSwt>},                                   // BlackSwt
    {"door_3001", made::door3001},                                      // Door3001, initSDObject(false)
    {"door", made::door},                                               // Door, initSDObject(door code)
    {"key", made::key},                                                 // Key, initSDObject(key code)
    {"minikey", made::miniKey},         // MiniKey, initSDObject(mini-key number)
    {"g_sword", made::greenSword},      // GreenSword
    {"r_sword", made::redSword},        // RedSword
    {"b_sword", made::blackSword},      // BlackSword
    {"drop", made::drop},               // Drop, initDrop(drop number)
    {"crystal", made::crystal},         // Crystal, initCrystal(treasure number)
    {"box", made::box},                 // Box, initBox(box code)
    {"g_ticket", made::greenTicket},    // GreenTicket
    {"k_ticket", made::yGreenTicket},   // YGreenTicket
    {"br_ticket", made::brownTicket},   // BrownTicket
    {"r_ticket", made::redTicket},      // RedTicket
    {"y_ticket", made::yellowTicket},   // YellowTicket
    {"b_ticket", made::blueTicket},     // BlueTicket
    {"p_ticket", made::pinkTicket},     // PinkTicket
    {"pr_ticket", made::purpleTicket},  // PurpleTicket
    {nullptr, nullptr},                 // gates, chosen by "param" (kGates)
    {"tbox_swt", made::tboxSwitch},     // TboxSwitch
    {"toge", standard<Toge>},           // Toge
    {"toge_1001", standard<Toge1001>},  // Toge1001
    {"nezumicont", made::nezumi},                        // NezumiController by pattern
    {"blockSwt2001_1", BlockSwt::make},                  // BlockSwt2001_1, floor switch
    {"blockSwt2001_2", BlockSwt::make},                  // BlockSwt2001_2, floor switch
    {"blockSwt2001_3", BlockSwt::make},                  // BlockSwt2001_3, floor switch
    {"iceBlockCont", fitrows::iceBlock},                 // IceBlockController
    {"iceBlockCont7000", fitrows::iceBlock7000},         // IceBlockController7000
    {"colorpole", standard<ColorPole>},                  // ColorPole
    {"dia", made::dia},                                  // Dia
    {"lanced", standard<Lanced>},                        // Lanced
    {"allbtncont", standard<AllBtnController>},          // AllBtnController
    {"allbtncont2", standard<AllBtnController2>},        // AllBtnController2
    {"allbtncont7000", standard<AllBtnController7000>},  // AllBtnController7000
    {"train", standard<Train>},                          // Train
    {"countblock", blockrows::countBlock},               // CountMoveBlock, initSDObject(number of pushes)
    {"moai", standard<Moai>},                            // Moai
    {"arrowGhostCont", standard<GhostArrowController>},  // GhostArrowController
    {"fallstone", standard<FallStone>},                  // FallStone
    {"blockSwt4000_1", BlockSwt::make},                  // BlockSwt4000_1, floor switch
    {"blockSwt4000_2", BlockSwt::make},                  // BlockSwt4000_2, floor switch
    {"blockSwt4000_c", BlockSwt::make},                  // BlockSwt4000_c, floor switch
    {"hibi", standard<Hibi>},                            // Hibi
    {"grave_fire", makeFireGrave},                       // FireGraveX when "param" is not 0, else FireGraveY
    {"blockSwt5001_1", BlockSwt::make},                  // BlockSwt5001_1, floor switch
    {"blockSwt5001_2", BlockSwt::make},                  // BlockSwt5001_2, floor switch
    {"blockSwt5001_3", BlockSwt::make},                  // BlockSwt5001_3, floor switch
    {"clearBlock", standard<ClearBlock>},                // ClearBlock
    {"blockSwt6001", BlockSwt::make},                    // BlockSwt6001, floor switch
    {"blockSwt7000", BlockSwt::make},                    // BlockSwt7000, floor switch
    {"hikariSwtb2", standard<HikariSwitchB2>},           // HikariSwitchB2
    {"hikariSwtb1", standard<HikariSwitchB1>},           // HikariSwitchB1
    {"hikariSwt1f", standard<HikariSwitch1F>},           // HikariSwitch1F
    {"hikariSwt2f", standard<HikariSwitch2F>},           // HikariSwitch2F
};
static_assert(!SDObjectData::firstDuplicate(std::span<const Row>(kObjects)), "a type name stands twice");

// Gate variants: the three of a colour share the class; "_x" gates are one cell high, the others tall.
constexpr GateRow kGates[] = {
    {"orange_x", "gatex_o.png", sdpattern::create<Gate_Orange>},
    {"orange_y", "gatey_o.png", sdpattern::create<Gate_Orange>},
    {"orange_ys", "gateys_o.png", sdpattern::create<Gate_Orange>},
    {"dblue_x", "gatex_db.png", sdpattern::create<Gate_DarkBlue>},
    {"dblue_y", "gatey_db.png", sdpattern::create<Gate_DarkBlue>},
    {"dblue_ys", "gateys_db.png", sdpattern::create<Gate_DarkBlue>},
    {"gray_x", "gatex_h.png", sdpattern::create<Gate_Gray>},
    {"gray_y", "gatey_h.png", sdpattern::create<Gate_Gray>},
    {"gray_ys", "gateys_h.png", sdpattern::create<Gate_Gray>},
    {"green_x2", "gatex_g.png", sdpattern::create<Gate_Green>},  // never culled
    {"green_x", "gatex_g.png", sdpattern::create<Gate_Green>},
    {"green_y", "gatey_g.png", sdpattern::create<Gate_Green>},
    {"green_ys", "gateys_g.png", sdpattern::create<Gate_Green>},
    {"ygreen_y", "gatey_k.png", sdpattern::create<Gate_GrYellow>},
    {"ygreen_ys", "gateys_k.png", sdpattern::create<Gate_GrYellow>},
    {"brown_x", "gatex_t.png", sdpattern::create<Gate_Brown>},
    {"brown_y", "gatey_t.png", sdpattern::create<Gate_Brown>},
    {"brown_ys", "gateys_t.png", sdpattern::create<Gate_Brown>},
    {"red_x", "gatex_r.png", sdpattern::create<Gate_Red>},
    {"red_y", "gatey_r.png", sdpattern::create<Gate_Red>},
    {"red_ys", "gateys_r.png", sdpattern::create<Gate_Red>},
    {"yellow_x", "gatex_y.png", sdpattern::create<Gate_Yellow>},
    {"blue_x", "gatex_b.png", sdpattern::create<Gate_Blue>},
    {"blue_y", "gatey_b.png", sdpattern::create<Gate_Blue>},
    {"blue_ys", "gateys_b.png", sdpattern::create<Gate_Blue>},
    {"pink_x", "gatex_p.png", sdpattern::create<Gate_Pink>},
    {"pink_y", "gatey_p.png", sdpattern::create<Gate_Pink>},
    {"pink_ys", "gateys_p.png", sdpattern::create<Gate_Pink>},
    {"purple_x", "gatex_m.png", sdpattern::create<Gate_Purple>},
    {"purple_y", "gatey_m.png", sdpattern::create<Gate_Purple>},
    {"purple_ys", "gateys_m.png", sdpattern::create<Gate_Purple>},
    {"red2_y", "gatey_r.png", sdpattern::create<Gate_Red2>},
    {"red2_ys", "gateys_r.png", sdpattern::create<Gate_Red2>},
};
static_assert(!SDObjectData::firstDuplicate(std::span<const GateRow>(kGates)), "a gate variant stands twice");

// The event switch each floor switch records its press in.
struct SwitchRow {
    const char* name;
    int eventNo;
};
constexpr SwitchRow kSwitchEvents[] = {
    {"blockSwt1000_1", 14}, {"blockSwt1000_2", 15}, {"blockSwt2001_1", 24}, {"blockSwt2001_2", 25},
    {"blockSwt2001_3", 26}, {"blockSwt4000_1", 38}, {"blockSwt4000_2", 39}, {"blockSwt4000_c", 6},
    {"blockSwt5001_1", 43}, {"blockSwt5001_2", 44}, {"blockSwt5001_3", 45}, {"blockSwt6001", 46},
    {"blockSwt7000", 48},
};

eng::Ptr<SDObject> skipped(const char* what, const char* name) {
    eng::logf("%s \"%s\" has no class in this build; entry skipped", what, name);
    return nullptr;
}

}  // namespace

eng::Ptr<SDObject> SDObjectData::getSDObject(const char* name, const char* param, eng::Vec2 position) {
    const Entry entry{name ? name : "", param ? param : "", position};
    for (const Row& row : kObjects) {
        if (!row.name) {
            if (const GateRow* gate = gateFor(entry.param))
                return gate->create ? makeGate(*gate, entry) : skipped("gate", gate->param);
            continue;
        }
        if (std::strcmp(row.name, entry.name) != 0) continue;
        return row.make ? row.make(entry) : skipped("object type", row.name);
    }
    // Map data no type matches: say which, and go on without it.
    eng::logf("%s", entry.name);
    gameAssertLog("NO HIT OBJECT !");
    return nullptr;
}

eng::Ptr<SDObject> SDObjectData::makeGate(const GateRow& row, const Entry& entry) {
    eng::Ptr<SDObject> gate = row.create();
    gate->setPosition(entry.position);
    setUpGate(*gate, row);
    return gate;
}

void SDObjectData::setUpGate(SDObject& gate, const GateRow& row) {
    gate.SDObject::initSDObject();
    gate.collisionFlg = 1;
    gate.drawLayerFlg = 1;
    gate.setFrameName(row.image);
    const std::string_view variant(row.param);
    if (variant.ends_with("_y") || variant.ends_with("_ys")) gate.tallFlg = 1;
    if (variant == "green_x2") gate.neverCull = 1;
}

int SDObjectData::getBlockSwtEventNo(const char* name) {
    for (const SwitchRow& row : kSwitchEvents)
        if (name && std::strcmp(row.name, name) == 0) return row.eventNo;
    return 0;
}

std::span<const SDObjectData::ObjectRow> SDObjectData::objectRows() {
    return kObjects;
}

std::span<const SDObjectData::GateRow> SDObjectData::gateRows() {
    return kGates;
}

const SDObjectData::GateRow* SDObjectData::gateFor(const char* param) {
    for (const GateRow& row : kGates)
        if (param && std::strcmp(row.param, param) == 0) return &row;
    return nullptr;
}

std::vector<std::string> SDObjectData::getNames() {
    std::vector<std::string> names;
    for (const Row& row : kObjects)
        if (row.name) names.push_back(row.name);
    return names;
}

int SDObjectData::paramNumber(const char* param) {
    if (!param) return 0;
    const long n = std::strtol(param, nullptr, 10);
    // Out of range reads as the nearest int, never as a wrapped value.
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return int(n);
}
