// The story the map checker walks, step by step, and the pieces of the maps that stand in its way. Switch
// numbers, ticket slots and puzzle layouts come from the game's own tables wherever it has one.
#include "host/check_maps_story.h"

#include "enemies/Sraim.h"
#include "host/check_maps_rules.h"
#include "objects/BlockSwt.h"
#include "objects/ColorBtn.h"
#include "objects/Dia.h"
#include "objects/FitPuzzles.h"
#include "objects/Gates.h"
#include "objects/GhostArrowController.h"
#include "objects/LampField.h"
#include "objects/LightDoor.h"
#include "objects/LightPuzzles.h"
#include "objects/LightSwitches.h"
#include "objects/SDObjectData.h"

namespace mapstory {

namespace {

// The number that stands for a held ticket. Steps give it and blockersOf asks for it, both from
// the same Gate row, so the two sides agree when a row changes.
int slot(GateColour colour) {
    return Gate::rowOf(colour).slot;
}

// The type must be a name in the lamp-field table, since the result of the lookup is used without
// a test; blockersOf, which gets names from the maps, tests the pointer itself.
int lampRecord(const char* type) {
    return lampFieldLayout(type)->record;
}

// The rocks of B1 west record their fall here; the crack records its opening.
constexpr int kRocksFallen = 37, kCrackOpen = 41;

// With inverse set, the piece is passable until switch n is set and stands in the way from then
// on.
Opens whenSwitch(int n, bool inverse = false) {
    return {Opens::Switch, n, {}, inverse};
}

// The type must be spelled exactly as in the solves list of some step, or the piece stays in the
// way for the whole walk.
Opens whenSolved(const std::string& type) {
    return {Opens::Solved, 0, type, false};
}

// A puzzle piece is out of the way once its puzzle's switch is set; a puzzle that records nothing (the
// train) once a step has solved it.
Opens whenPuzzleSolved(const fitpuzzle::Layout& layout) {
    // A negative eventSwitch means no record, so 0 still counts as a real switch. Without a
    // record, the layout's type name has to turn up in a step's solves.
    return layout.eventSwitch >= 0 ? whenSwitch(layout.eventSwitch) : whenSolved(layout.typeName);
}

// Every piece of one puzzle gets the same condition, so they all clear together.
void addFit(const fitpuzzle::Layout& layout, std::vector<Blocker>& out) {
    for (const fitpuzzle::Row& r : layout.rows) {
        switch (r.piece) {
            case fitpuzzle::Piece::Train:
                // The train's centre lies on the edge between two cells, so half a tile either way
                // gives whole numbers before the cast: a dy of 2.5 blocks 3 and 2, and -1.5 blocks
                // -1 and -2.
                out.push_back({int(r.dx), int(r.dy + 0.5f), whenPuzzleSolved(layout)});
                out.push_back({int(r.dx), int(r.dy - 0.5f), whenPuzzleSolved(layout)});
                break;
            case fitpuzzle::Piece::FitBlock:
            case fitpuzzle::Piece::IceBlock:
            case fitpuzzle::Piece::BlueBlock:
            case fitpuzzle::Piece::CountBlock:
                out.push_back({int(r.dx), int(r.dy), whenPuzzleSolved(layout)});
                break;
            default:  // holes, buttons and reset places are floor
                break;
        }
    }
}

// Takes any list whose items have dx and dy, so the tables of different puzzles need no conversion
// first. An empty list adds nothing.
template <class Offsets>
void addAll(const Offsets& cells, const Opens& opens, std::vector<Blocker>& out) {
    for (const auto& c : cells) out.push_back({c.dx, c.dy, opens});
}

}  // namespace

// Gains add up from row to row, so the order is part of the data: the cell at 20, 24 of map 3000
// comes after the row that gives switch 9. Moving a row changes what the player holds when its
// cell is tried.
const std::vector<Step>& steps() {
    const int darkBlue = slot(GateColour::DarkBlue), orange = slot(GateColour::Orange),
              green = slot(GateColour::Green), gray = slot(GateColour::Gray);
    // One slot covers both the item and the gate colour: the boots also clear toge and toge_1001,
    // and the shovel also clears debri3f and opens the hibi link.
    const int boots = slot(GateColour::Blue), shovel = slot(GateColour::Pink);  // they open those gates too
    // A row with empty gains, such as mini key 1, only demands that its cell can be reached. The
    // named fields must keep the order of Gains: switches, tickets, sword, solves.
    static const std::vector<Step> table = {
        {"start", "3000", 16, 12, {.switches = {0}}},
        {"switch 9: the corridor to the fit-block room", "3000", 20, 20, {.switches = {9}}},
        {"switch 23: the fit-block puzzle", "3000", 20, 24, {.switches = {fitpuzzle::kFitBlock.eventSwitch}}},
        {"switch 23: the double-block puzzle of 2F",
         "2001",
         12,
         12,
         {.switches = {fitpuzzle::kDoubleBlock.eventSwitch}}},
        {"mini key 4 in the stairs hall of 2F", "2001", 9, 9, {.switches = {31}}},
        {"switch 27: the 3F concourse", "1000", 2, 12, {.switches = {27}}},
        {"mini key 1", "1000", 16, 19, {}},
        {"mini key 2", "1000", 31, 19, {}},
        {"mini key 3", "2001", 33, 4, {}},
        {"mini key 5: key 2001", "3000", 4, 17, {.switches = {33}}},
        {"switch 33: the key door of 2F", "2001", 12, 18, {}},
        {"switch 26: the floor switches of the south-west wing", "2001", 4, 20, {}},
        {"switch 57: before the dark-blue gate", "2001", 3, 23, {.switches = {57}}},
        {"switch 58: the colour poles", "2001", 9, 22, {.switches = {58}}},
        {"switch 58: the colour buttons' box on 3F",
         "1000",
         12,
         16,
         {.switches = {ColorBtnController::kEventNo}, .tickets = {darkBlue}}},
        {"ticket 0: the ice-block puzzle", "2000", 14, 12, {.switches = {fitpuzzle::kIceBlock.eventSwitch}}},
        {"area 4: the orange ticket's box", "2000", 4, 6, {.tickets = {orange}}},
        {"ticket 1: the south platform of 3F", "1001", 4, 10, {.switches = {59}}},
        {"switch 59: the north platform of 3F", "1001", 8, 2, {.switches = {60}}},
        {"switch 60: the switch at the north platform's end", "1001", 28, 4, {.switches = {19}}},
        {"switch 19: the boots' box", "1001", 28, 8, {.tickets = {boots}}},
        {"ticket 4: the spikes of 1F", "3000", 30, 21, {}},
        {"area 9: the graveyard garden", "3001", 14, 13, {.switches = {61}}},
        {"switch 61: the green ticket's box",
         "3001",
         6,
         18,
         {.switches = {GhostArrowController::kBoxCode}, .tickets = {green}}},
        {"ticket 2: B1 west", "4000", 11, 4, {.switches = {62}}},
        {"switch 62: the green sword", "4000", 27, 4, {.sword = 1}},
        {"sword 1: past the green slime", "4000", 38, 4, {.switches = {kRocksFallen}}},
        {"switch 37: the one-push blocks", "4000", 45, 9, {.switches = {63}, .solves = {"oneBlock"}}},
        {"switch 63: the counted blocks", "4000", 31, 17, {.switches = {64}, .solves = {"countblock"}}},
        {"switch 64: the ghost hall", "4000", 15, 24, {.switches = {65}, .solves = {"moveBlock"}}},
        {"switch 65: before the stairs to B1 east", "4000", 42, 26, {.switches = {42}}},
        {"switch 42: the stairs down to B2 east", "4001", 39, 22, {}},
        {"area 12: the stairs down to B3 south", "5001", 20, 27, {}},
        {"area 18: the lights-out floor", "6002", 9, 8, {.switches = {66}}},
        {"switch 66: the shovel's box",
         "6002",
         13,
         13,
         {.switches = {LightsOutController::kEventNo}, .tickets = {shovel}}},
        {"ticket 5: the crack of B1 west", "4000", 6, 5, {.switches = {kCrackOpen}}},
        {"switch 41: the six-button field", "5000", 5, 10, {.switches = {lampRecord("allbtncont")}}},
        {"switch 41: the stairs down to B3 north", "5000", 39, 5, {}},
        {"B3: the stairs down to B4", "6001", 31, 10, {}},
        {"B4: the seven-button field", "7000", 22, 8, {.switches = {lampRecord("allbtncont7000")}}},
        {"B4: the ice-block puzzle", "7000", 7, 23, {.switches = {fitpuzzle::kIceBlock7000.eventSwitch}}},
        {"B4: the stairs down to B5", "7000", 36, 28, {}},
        {"B5: the gray ticket's box", "8000", 26, 2, {.tickets = {gray}}},
        {"B5: the red sword", "8001", 31, 5, {.sword = 2}},
        {"sword 2: the stairs up the tower", "6002", 30, 0, {}},
        {"area 16: the tower's B2 light switch", "9003", 6, 7, {}},
        {"area 16: the tower's B1 light switch", "9002", 12, 9, {}},
        {"area 16: the tower's 1F light switch", "9001", 9, 10, {}},
        {"area 16: the tower's 2F light switch", "9000", 17, 10, {.solves = {"hikariSwt2f"}}},
        {"switch 55: the tower's west hall", "9000", 8, 12, {.switches = {67}}},
        {"switch 67: the train puzzle", "9000", 11, 12, {.solves = {"hachiBlockCont"}}},
        {"the statue", "9000", 2, 19, {.switches = {Dia::kTakenSwitch}}},
    };
    return table;
}

// The variant is the text before the first underscore, or the whole param if there is none. No
// gate is -2 because -1 is already a slot value, that of a gate for free mode only.
int gateSlotOf(const std::string& param) {
    if (!SDObjectData::gateFor(param.c_str())) return -2;
    const std::string variant = param.substr(0, param.find('_'));
    // Counts through the enum values, so GateColour must run without gaps from 0 and Red2 must
    // stay last; a colour added after it would not be found.
    for (int c = 0; c <= int(GateColour::Red2); ++c)
        if (variant == Gate::rowOf(GateColour(c)).variant) return Gate::rowOf(GateColour(c)).slot;
    return -2;
}

// Any other name gets the default condition, Never, so its link stays shut during the story.
Opens linkOpens(const std::string& name) {
    // The crack gives way under the shovel.
    return name == "hibi" ? Opens{Opens::Ticket, slot(GateColour::Pink)} : Opens{};
}

// A fixed number in the layout wins; otherwise the number is looked up by the layout's type.
int floorSwitchOf(const std::string& name) {
    const BlockSwt::Layout* l = BlockSwt::layoutFor(name.c_str());
    if (!l) return -1;
    return l->fixedEventNo >= 0 ? l->fixedEventNo : SDObjectData::getBlockSwtEventNo(l->type);
}

// The order of the tests matters. Enemies return first, then gates are told by param before any
// name is looked at, because a gate param turns any object into a gate. Floor switches return too;
// the tests after them are independent and each adds its own cells. An empty result means nothing
// is blocked.
std::vector<Blocker> blockersOf(const std::string& group, const std::string& name, const std::string& param) {
    std::vector<Blocker> out;
    if (group == "enemy") {
        // Slimes stand until a sword of their level; walking enemies are dodged.
        static const std::pair<const char*, int> slimes[] = {{"g_sraim", Sraim_Green().look().level},
                                                             {"r_sraim", Sraim_Red().look().level},
                                                             {"b_sraim", Sraim_Black().look().level}};
        // An enemy that matches no row leaves the list empty and so blocks nothing.
        for (const auto& [slime, level] : slimes)
            if (name == slime) out.push_back({0, 0, {Opens::Sword, level}});
        return out;
    }
    const int gateSlot = gateSlotOf(param);
    if (gateSlot != -2) {
        // Slot -1 becomes the default condition, Never: a gate for free mode only stands through
        // the whole story.
        out.push_back({0, 0, gateSlot >= 0 ? Opens{Opens::Ticket, gateSlot} : Opens{}});
        return out;
    }
    // All pieces hang on one switch, but those of kind blueRises work the other way round: the
    // press that clears the other cells blocks theirs.
    if (const BlockSwt::Layout* l = BlockSwt::layoutFor(name.c_str())) {
        for (const BlockSwt::Piece& p : l->pieces)
            out.push_back(
                {p.dx, p.dy, whenSwitch(floorSwitchOf(name), p.kind == BlockSwt::Piece::blueRises)});
        return out;
    }
    for (const fitpuzzle::Layout* layout : fitpuzzle::layouts())
        if (name == layout->typeName) addFit(*layout, out);
    if (const LampFieldLayout* l = lampFieldLayout(name.c_str())) addAll(l->gate, whenSwitch(l->record), out);
    const int boots = slot(GateColour::Blue), shovel = slot(GateColour::Pink);
    // Only the gate blocks go in here, not the controller's whole footprint, which
    // maprules::footprints() lists.
    if (name == "lightBtn") addAll(LightController::kGateBlocks, whenSwitch(LightController::kEventNo), out);
    if (name == "lightDoorCont")
        addAll(LightDoorController::footprint(), whenSwitch(LightDoor::kOpenedNo), out);
    // Cleared by the tower's 2F light switch step, which names this type in its solves.
    if (name == "hikariSwt2f") addAll(HikariSwitch2F::footprint(), whenSolved(name), out);
    if (name == "door")
        out.push_back({0, 0, whenSwitch(Door::switchOf(SDObjectData::paramNumber(param.c_str())))});
    // Its own cell and the one to the right. The footprint table lists only the second, since it
    // holds cells away from the object.
    if (name == "door_3001")
        addAll(std::vector<TileOffset>{{0, 0}, {1, 0}}, whenSwitch(Door3001::kSwitch), out);
    if (name == "toge" || name == "toge_1001") out.push_back({0, 0, {Opens::Ticket, boots}});
    if (name == "debri3f") out.push_back({0, 0, {Opens::Ticket, shovel}});
    // Inverse: passable until the red slot is held, blocked afterwards.
    if (name == "debli_red") out.push_back({0, 0, {Opens::Ticket, slot(GateColour::Red), {}, true}});
    // Also inverse: this cell closes once the ice-block puzzle of map 7000 is solved, so anything
    // behind it must be reached earlier or by another way.
    if (name == "debri_three") out.push_back({0, 0, whenSwitch(fitpuzzle::kIceBlock7000.eventSwitch, true)});
    // Empty braces mean Never, so the walk has to go round these.
    if (name == "debli" || name == "lance" || name == "lanced" || name == "pale3" || name == "icepale")
        out.push_back({0, 0, {}});
    // The last step sets this switch, so the block stands for every step before it.
    if (name == "clearBlock") out.push_back({0, 0, whenSwitch(Dia::kTakenSwitch)});
    // The condition goes by type, not by single piece: once the step that solves oneBlock is done,
    // all entries of that name are out of the way.
    if (name == "oneBlock" || name == "countblock" || name == "moveBlock")
        out.push_back({0, 0, whenSolved(name)});
    // The object's own cell stays free; the cells of its footprint become blocked once switch 37
    // is set. Offsets count +y up while rows count from the top, so an entry at column 10, row 5
    // blocks column 12, row 6 and column 13, row 5.
    if (name == "fallstone")
        for (const maprules::Footprint& f : maprules::footprints())
            if (name == f.name)
                for (const maprules::Cell& c : f.cells)
                    out.push_back({c.dx, c.dy, whenSwitch(kRocksFallen, true)});
    return out;
}

}  // namespace mapstory
