// The fixed facts the map checker holds the maps to, one table each.
#include "host/check_maps_rules.h"

#include "objects/BlockSwt.h"
#include "objects/ColorBtn.h"
#include "objects/EyeBlock.h"
#include "objects/FitPuzzles.h"
#include "objects/GhostArrowController.h"
#include "objects/LampField.h"
#include "objects/LightDoor.h"
#include "objects/LightPuzzles.h"
#include "objects/LightSwitches.h"
#include "objects/SDObjectData.h"
#include "objects/SlidingPuzzle.h"
#include "screens/WorldMapLayer.h"

namespace maprules {

const std::vector<std::string>& mapCodes() {
    static const std::vector<std::string> codes = {"0000", "1000", "1001", "1002", "1004", "2000", "2001",
                                                   "2002", "2003", "3000", "3001", "4000", "4001", "5000",
                                                   "5001", "5002", "6000", "6001", "6002", "7000", "7002",
                                                   "8000", "8001", "9000", "9001", "9002", "9003"};
    return codes;
}

const std::vector<std::string>& starKeys() {
    static const std::vector<std::string> keys = {
        "000001", "000002", "000003", "100201", "200101", "200102", "200103", "200104", "300001",
        "300002", "300101", "400001", "400002", "400003", "400004", "400005", "400006", "400007",
        "400008", "400009", "400010", "400101", "400102", "400103", "400104", "500001", "500002",
        "600001", "600002", "600201", "600202", "600203", "900101"};
    return keys;
}

const std::vector<std::string>& dropKeys() {
    static const std::vector<std::string> keys = {"000001", "000002", "100201", "200001", "200002",
                                                  "200301", "300001", "300101", "300102", "400001",
                                                  "500001", "500101", "500102", "700001"};
    return keys;
}

const std::vector<std::string>& gateKeys() {
    static const std::vector<std::string> keys = {
        "100099", "100097", "100199", "100096", "100197", "100098", "100298", "200099", "200199", "300099",
        "300199", "500099", "500098", "500199", "500198", "600299", "600298", "000099", "000098"};
    return keys;
}

const std::vector<std::string>& codeEntries() {
    // The start of a new game (and where the ending leaves the player), and where the open crack drops the
    // player.
    static const std::vector<std::string> entries = {"300050", "500050"};
    return entries;
}

const std::vector<CodeLink>& codeLinks() {
    static const std::vector<CodeLink> links = {{"hibi", "500050"}};
    return links;
}

const std::vector<std::string>& worldLayers() {
    static const std::vector<std::string> layers = [] {
        std::vector<std::string> v;
        for (const WorldMapLayer::Area& a : WorldMapLayer::areas()) v.push_back(a.layer);
        return v;
    }();
    return layers;
}

const std::vector<int>& placedCrystals() {
    static const std::vector<int> crystals = {0, 2, 3, 4};  // crystal 1 comes out of the pushed statue
    return crystals;
}

const std::vector<std::string>& gateVariants() {
    static const std::vector<std::string> variants = [] {
        std::vector<std::string> v;
        for (const SDObjectData::GateRow& row : SDObjectData::gateRows()) v.push_back(row.param);
        return v;
    }();
    return variants;
}

namespace {

template <class T>
std::vector<T> join(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Cell> cellsOf(const std::vector<TileOffset>& pieces) {
    std::vector<Cell> cells;
    for (const TileOffset& p : pieces) cells.push_back({p.dx, p.dy});
    return cells;
}

// Floor switches and the light, lights-out and sliding puzzles, from their own tables.
std::vector<Footprint> switchFootprints() {
    std::vector<Footprint> out;
    for (const BlockSwt::Layout& l : BlockSwt::layouts()) {
        Footprint f{l.type, {}};
        for (const BlockSwt::Piece& p : l.pieces) f.cells.push_back({p.dx, p.dy});
        out.push_back(f);
    }
    out.push_back({"lightBtn", cellsOf(LightController::footprint())});
    out.push_back({"lightsOutCont", cellsOf(LightsOutController::footprint())});
    out.push_back({"puzzleCont", cellsOf(PuzzleController::footprint())});
    return out;
}

// Block-fitting puzzles: gates, buttons, holes, blocks and reset places, from the layouts their controllers
// build; the train fills the two cells its centre lies between.
std::vector<Footprint> fitFootprints() {
    std::vector<Footprint> out;
    for (const fitpuzzle::Layout* layout : fitpuzzle::layouts()) {
        Footprint& f = out.emplace_back(Footprint{layout->typeName, {}});
        for (const fitpuzzle::Row& r : layout->rows) {
            const bool train = r.piece == fitpuzzle::Piece::Train;
            f.cells.push_back({int(r.dx), int(r.dy + (train ? 0.5f : 0))});
            if (train) f.cells.push_back({int(r.dx), int(r.dy - 0.5f)});
        }
    }
    return out;
}

// Lamp-button fields: lamps, gate blocks and where the switch or box appears, from their layout table.
std::vector<Footprint> lampFieldFootprints() {
    std::vector<Footprint> out;
    for (const LampFieldLayout& l : lampFieldLayouts()) {
        Footprint& f = out.emplace_back(Footprint{l.type, {}});
        for (const auto& o : l.lamps) f.cells.push_back({o.dx, o.dy});
        for (const auto& o : l.gate) f.cells.push_back({o.dx, o.dy});
        if (l.reward != LampFieldLayout::Reward::Gate) f.cells.push_back({l.rewardAt.dx, l.rewardAt.dy});
    }
    return out;
}

}  // namespace

const std::vector<Footprint>& footprints() {
    static const std::vector<Footprint> table = {
        // light doors, colour buttons, the eye block and the 2F light switch
        {"lightDoorCont", cellsOf(LightDoorController::footprint())},
        {"colorBtnCont", cellsOf(ColorBtnController::footprint())},
        {"eye", cellsOf(EyeBlock::footprint())},
        {"hikariSwt2f", cellsOf(HikariSwitch2F::footprint())},
        // items, blocks, hazards and controllers that build something away from themselves
        {"tbox_swt", {{0, -4}}},
        {"arrowGhostCont", cellsOf(GhostArrowController::footprint())},
        {"grave", {{1, 2}}},
        {"fallstone", {{2, -1}, {3, 0}}},
        {"door_3001", {{1, 0}}},
    };
    static const std::vector<Footprint> all =
        join(switchFootprints(), join(fitFootprints(), join(lampFieldFootprints(), table)));
    return all;
}

}  // namespace maprules
