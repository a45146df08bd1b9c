// The kinds a map may hold, one row each: what it is and what its "param" means. Names come from the
// factories' own tables (a test holds the two to each other); value lists from the classes that read them.
#include "host/map_kinds.h"

#include <algorithm>
#include <charconv>

#include "enemies/EnemyData.h"
#include "objects/Box.h"
#include "objects/Gates.h"
#include "objects/Items.h"
#include "objects/LightDoor.h"
#include "objects/SDObjectData.h"
#include "objects/Spawners.h"

namespace mapkinds {

namespace {

// Builds one table of what a map may hold and answers from it: which kind a name is, whether a
// property value fits, and the whole table as JSON. The first call of kinds() joins the rows
// written here with footprints, pictures and names from the game's own classes, and completes the
// gate's row from the factory's variants before the enemies, events and board are added. From then
// on the table is only read. A kind got from find() carries the properties that fault() judges one
// at a time, and toJson() walks the same table in the same order.
Property number(const char* meaning, int lo, int hi, bool optional = false) {
    return {"param", meaning, {Value::Type::number, lo, hi, {}}, optional};
}

// The two zeros fill the number bounds, which are read for numbers only. Unlike number(), this
// takes the property's name, though the value is still matched as text against the list.
Property choice(const char* name, const char* meaning, std::vector<std::string> values,
                bool optional = false) {
    return {name, meaning, {Value::Type::choice, 0, 0, std::move(values)}, optional};
}

// Choices are compared as text, so codes the classes hold as integers are spelled out in plain
// decimal here; a map that writes "01" for 1 does not match.
std::vector<std::string> texts(const std::vector<int>& numbers) {
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(std::to_string(n));
    return out;
}

// The codes in 0..9999 that `known` gives a switch for.
std::vector<std::string> codesOf(int (*known)(int)) {
    // Zero from `known` means that the code has no switch. Trying every code keeps the list in
    // step with the class that owns it, in rising order, and the cost is paid once because the
    // table is built once.
    std::vector<int> out;
    for (int code = 0; code <= 9999; ++code)
        if (known(code) != 0) out.push_back(code);
    return texts(out);
}

// Optional, so a guide arrow without "param" passes; one that has it must say 0 or 1.
const Property kMirror = choice("param", "1 shows the arrow mirrored, 0 as drawn", {"0", "1"}, true);

// The part of a kind that is written by hand. Footprint and picture are looked up by `name` when
// the row becomes a Kind, so a misspelt name loses both without any message.
struct Row {
    const char* name;
    const char* what;
    std::vector<Property> properties = {};
};

// The name the maps give gates. The factory knows no such name: it makes a gate of any name it does not know
// whose "param" is a gate variant.
const char* const kGate = "gate";

// What each object kind is, in the factory's order; the floor switches share one line (below).
std::vector<Row> objectRows() {
    // The order here is the order of the finished table and of the JSON. Most value lists are
    // asked from the class that reads them, so a new door or box code needs no change here. The
    // gate's row has no properties yet; build() fills them in.
    return {
        {"guide_x", "floor arrow pointing across (story mode only)", {kMirror}},
        {"guide_y", "floor arrow pointing up or down (story mode only)", {kMirror}},
        {"cover",
         "picture drawn over the player: arches, beams, awnings",
         {number("the cover picture", 1, 8)}},
        {"eventSwitcher",
         "invisible; sets a progress flag on entering (story mode only)",
         {choice("param", "2001 opens the mini-key hunt (event switch 27)", {"2001"})}},
        {"star",
         "station exit to check in",
         {number("star number (the map code and it make the star's key)", 1, 99)}},
        {"pale3", "post, solid (story mode only)"},
        {"harisound", "invisible; the spike traps' tick, once a second until they are switched off"},
        {"grave", "grave, pushed anywhere; it topples when its move ends, and its ghost goes with it"},
        {"break_pale", "post that breaks on the first walk into it (not in free mode)"},
        {"icepale", "ice post"},
        {"holl", "hidden pit: the player falls in and the map starts again"},
        {"lance", "spear that thrusts the first time it is walked into, then stays solid"},
        {"gameStartEvent", "the opening of a new game (Japanese only), once (switch 7)"},
        {"firstVisit", "the first visit of the mall: the view travels here and back, once (switch 10)"},
        {"eye", "eye block of the light puzzle"},
        {"moveBlock", "block that moves when pushed"},
        {"doubleBlockCont", "a fit block on one button while the player stands on the other"},
        {"hachiBlockCont",
         "gate open while the player stands on the button, for good once the train rests on it"},
        {"colorBtnCont", "colour-button puzzle"},
        {"fitBlock", "block that fits a hole"},
        {"fitBlock5", "fit block that is gone once event switch 42 is set"},
        {"fitBlockCont", "three fit blocks into three holes; the controller itself is the reset switch"},
        {"guide_onGreenTicket", "arrow across that points the way until the map is taken (switch 2)"},
        {"guide_onGreenTicketY", "arrow up or down that points the way until the map is taken (switch 2)"},
        {"lightBtn", "light puzzle"},
        {"oneBlock", "block pushed once, then locked and greyed"},
        {"lockBlock", "block locked and greyed from the start"},
        {"debri3f", "red debris of 3F: the shovel clears it for good"},
        {"debli", "debris, solid"},
        {"debli_red", "debris that stands only while ticket slot 2 is held"},
        {"debri_three", "debris that stands only once event switch 50 is set"},
        {"ghostCont", "invisible; sends ghosts along the player's row"},
        {"ghostCont2", "invisible; sends ghosts down the player's column"},
        {"lightDoorCont", "light door with its four lamps"},
        {"lightDoorSwt",
         "lamp switch of the light door",
         {choice("param", "the lamp it lights", texts(LightDoorSwt::params()))}},
        {"lightsOutCont", "lights-out puzzle"},
        {"puzzleCont", "sliding-panel puzzle"},
        {"blackSwt", "switch of the dark platform: pressed once, the map button and the minimap come on"},
        {"door_3001", "double door of 1F south (both halves), opened by the solved fit-block puzzle"},
        {"door",
         "locked door",
         {choice("param", "door code: the key that opens it", codesOf(Door::switchOf))}},
        {"key", "key", {choice("param", "key code: the door it opens", codesOf(Key::switchOf))}},
        {"minikey", "mini key", {number("mini-key number", 1, 5)}},
        {"g_sword", "green sword"},
        {"r_sword", "red sword"},
        {"b_sword", "black sword"},
        {"drop", "rainbow drop", {number("drop number (the map code and it make the drop's key)", 1, 99)}},
        {"crystal", "crystal", {number("treasure number", 0, 4)}},
        {"box", "treasure box", {choice("param", "box code: what is inside", texts(Box::codes()))}},
        {"g_ticket", "green ticket"},
        {"k_ticket", "yellow-green ticket"},
        {"br_ticket", "brown ticket"},
        {"r_ticket", "red ticket"},
        {"y_ticket", "yellow ticket"},
        {"b_ticket", "blue ticket"},
        {"p_ticket", "pink ticket"},
        {"pr_ticket", "purple ticket"},
        {kGate, "ticket gate (any name the factory does not know; the maps say \"gate\")", {}},
        {"tbox_swt", "switch that drops the boots box four cells below"},
        {"toge", "spikes: walk-over with the boots, never for a pushed block"},
        {"toge_1001", "spikes that open the moment the boots are held, for blocks too"},
        {"nezumicont",
         "invisible; sends mice running left",
         {number("the mice's rhythm", 1, NezumiController::kPatternCount)}},
        {"iceBlockCont", "three ice blocks into three holes, any block in any hole"},
        {"iceBlockCont7000", "the ice puzzle of B4"},
        {"colorpole", "hint pole of the colour puzzle, gone once its box is opened"},
        {"dia", "the statue's jewel"},
        {"lanced", "spear already thrust: it refuses every push and so blocks"},
        {"allbtncont", "button field"},
        {"allbtncont2", "the shaft's button field: six lamps, and a treasure box drops in"},
        {"allbtncont7000", "B4's button field: seven lamps, and a five-block gate lowers"},
        {"train", "train, two cells tall, pushed only upwards (never in free mode)"},
        {"countblock", "block that moves a counted number of times", {number("pushes it takes", 1, 99)}},
        {"moai", "heavy statue: it resists, moves once, then stays for good"},
        {"arrowGhostCont", "route-ghost puzzle with its arrow blocks"},
        {"fallstone", "rocks that fall"},
        {"hibi", "crack: the shovel opens it and the player falls through to the floor below"},
        {"grave_fire",
         "grave that shoots ghosts",
         {choice("param", "0 shoots up and down, 1 across", {"0", "1"}, true)}},
        {"clearBlock", "blue block raised until the statue is taken, walk-over from then on"},
        {"hikariSwtb2", "tower light switch, B2"},
        {"hikariSwtb1", "tower light switch, B1"},
        {"hikariSwt1f", "tower light switch, 1F"},
        {"hikariSwt2f", "tower light switch, 2F; it also holds the gate to the west hall"},
    };
}

// Only the spike trap takes a value. Left out, it is no fault; given, it must lie in 0..179, one
// start for each frame of the 180-frame cycle, so "180" is refused.
std::vector<Row> enemyRows() {
    return {
        {"g_sraim", "green slime: knocks the player back until the green sword is held"},
        {"r_sraim", "red slime: needs the red sword"},
        {"b_sraim", "black slime: needs the black sword"},
        {"ghost", "standing ghost"},
        {"hari", "spike trap", {number("the frame of its 180-frame cycle it starts at", 0, 179, true)}},
        {"rogueGhost", "ghost that copies the player's steps"},
        {"rogueGhostRev", "ghost that copies the player's steps the other way"},
    };
}

// The stairs' properties are written out in full because number() always names its property
// "param", while these are called "go" and "return". Both are required. The gate message takes its
// choices from the map rules, so the keys are listed in one place.
std::vector<Row> eventRows() {
    return {
        {"warp",
         "stairs to another map, and the entry point the player arrives on",
         {{"go", "\"0\" (an entry point only) or the six-digit map number it leads to", {}, false},
          {"return", "its own entry number", {Value::Type::number, 0, 99, {}}, false}}},
        {"message",
         "shows the name of a ticket gate",
         {choice("param", "the gate's key", maprules::gateKeys())}},
        {"evmessage",
         "shows a tutorial message",
         {choice("param", "the message", {"1", "2", "4", "5", "6"})}},
        {"flagger",
         "sets a progress flag",
         {choice("param", "the flag",
                 {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "1000", "5000"})}},
        {"down_slide", "slides the player down"},
        {"up_slide", "slides the player up"},
        {"left_slide", "slides the player left"},
        {"right_slide", "slides the player right"},
    };
}

// The sprite frame each kind shows when it stands on a map (a controller: the switch or piece it shows);
// kinds not named here are invisible or draw only what they build.
struct Picture {
    // Matched against the kind's whole name; the first row that fits wins, so a second row for the
    // same kind would have no effect.
    const char* kind;
    const char* frame;
};
// The gate is left out because its picture depends on "param"; build() sets it. The floor switches
// are left out too, as pictureOf() knows them by their prefix.
constexpr Picture kPictures[] = {
    {"guide_x", "arrowGuide_x.png"},
    {"guide_y", "arrowGuide_y.png"},
    {"cover", "cover1.png"},
    {"star", "star.png"},
    {"pale3", "pole3.png"},
    {"grave", "grave.png"},
    {"break_pale", "breakPale.png"},
    {"icepale", "icepale.png"},
    {"holl", "fallholl.png"},
    {"lance", "lance0.png"},
    {"eye", "eyeblock_off.png"},
    {"moveBlock", "moveBlock.png"},
    {"colorBtnCont", "switch_off.png"},
    {"fitBlock", "fitBlock.png"},
    {"fitBlock5", "fitBlock.png"},
    {"fitBlockCont", "switch_off.png"},
    {"guide_onGreenTicket", "arrowGuide_x.png"},
    {"guide_onGreenTicketY", "arrowGuide_y.png"},
    {"lightBtn", "light_hint.png"},
    {"oneBlock", "moveBlock.png"},
    {"lockBlock", "moveBlock.png"},
    {"debri3f", "debris_red.png"},
    {"debli", "debris.png"},
    {"debli_red", "debris.png"},
    {"debri_three", "debris.png"},
    {"ghostCont", "obake0.png"},
    {"ghostCont2", "obake0.png"},
    {"lightDoorCont", "switch_off.png"},
    {"lightDoorSwt", "switch_off.png"},
    {"lightsOutCont", "lightout_off.png"},
    {"puzzleCont", "puzzle1.png"},
    {"blackSwt", "switch_off.png"},
    {"door_3001", "door.png"},
    {"door", "door.png"},
    {"key", "key.png"},
    {"minikey", "key_s.png"},
    {"g_sword", "sword_g.png"},
    {"r_sword", "sword_r.png"},
    {"b_sword", "sword_b.png"},
    {"drop", "rain0.png"},
    {"crystal", "crystal.png"},
    {"box", "tbox.png"},
    {"g_ticket", "kippu_g.png"},
    {"k_ticket", "kippu_k.png"},
    {"br_ticket", "kippu_t.png"},
    {"r_ticket", "kippu_r.png"},
    {"y_ticket", "kippu_y.png"},
    {"b_ticket", "kippu_b.png"},
    {"p_ticket", "kippu_p.png"},
    {"pr_ticket", "kippu_m.png"},
    {"tbox_swt", "switch_off.png"},
    {"toge", "hari2.png"},
    {"toge_1001", "hari2.png"},
    {"nezumicont", "nezumi1.png"},
    {"colorpole", "pole_pink.png"},
    {"dia", "hachibox.png"},
    {"lanced", "lance4.png"},
    {"allbtncont", "switch_off.png"},
    {"allbtncont2", "switch_off.png"},
    {"allbtncont7000", "switch_off.png"},
    {"train", "train.png"},
    {"countblock", "moveBlock.png"},
    {"moai", "moyai.png"},
    {"arrowGhostCont", "light_btn.png"},
    {"fallstone", "moyai.png"},
    {"hibi", "hibi.png"},
    {"grave_fire", "grave_red.png"},
    {"clearBlock", "block_up_b.png"},
    {"hikariSwtb2", "switch_off.png"},
    {"hikariSwtb1", "switch_off.png"},
    {"hikariSwt1f", "switch_off.png"},
    {"hikariSwt2f", "switch_off.png"},
    {"g_sraim", "sura0_g.png"},
    {"r_sraim", "sura0_r.png"},
    {"b_sraim", "sura0_b.png"},
    {"ghost", "obake1.png"},
    {"hari", "hari0.png"},
    {"rogueGhost", "obake1.png"},
    {"rogueGhostRev", "obake1.png"},
};

// An empty result means that the kind has no picture of its own. The prefix is tested first, so
// any number of floor switches share one frame without a row each.
std::string pictureOf(const std::string& name) {
    if (name.starts_with("blockSwt")) return "switch_off.png";
    for (const Picture& p : kPictures)
        if (name == p.kind) return p.frame;
    return "";
}

// An empty list means that the map rules give no footprint for this name, and it is passed on as
// it is, not replaced by a single cell.
std::vector<maprules::Cell> footprintOf(const std::string& name) {
    for (const maprules::Footprint& f : maprules::footprints())
        if (name == f.name) return f.cells;
    return {};
}

// Takes the rows by value so that their property lists can be moved into the table instead of
// copied. The last member, the pictures by "param", starts empty; only the gate gets any.
void add(std::vector<Kind>& out, Group g, std::vector<Row> rows) {
    for (Row& r : rows)
        out.push_back(
            {r.name, g, r.what, std::move(r.properties), footprintOf(r.name), pictureOf(r.name), {}});
}

// The order of the steps matters: the gate's row must be in the table before the loop that
// completes it, and the enemies, events and board come after the objects in everything that lists
// the kinds.
std::vector<Kind> build() {
    std::vector<Kind> out;
    add(out, Group::object, objectRows());
    // The floor switches, one of each name the factory has.
    for (const std::string& name : SDObjectData::getNames())
        if (name.starts_with("blockSwt"))
            out.push_back({name,
                           Group::object,
                           "floor switch that raises and lowers its red and blue blocks",
                           {},
                           footprintOf(name),
                           pictureOf(name),
                           {}});
    // Nothing is added to the table inside this loop, so the reference to the kind stays valid
    // while its row is filled in.
    for (Kind& k : out)
        if (k.name == kGate) {
            // One pass over the factory's rows feeds both the allowed values and the picture for
            // each, so a variant cannot be accepted here and lack its picture entry.
            std::vector<std::string> variants;
            for (const SDObjectData::GateRow& row : SDObjectData::gateRows()) {
                variants.push_back(row.param);
                k.pictureByParam.emplace_back(row.param, row.image);
            }
            // The first variant stands for the gate where no "param" is known. This needs the
            // factory to have at least one gate row, as front() of an empty list is undefined.
            k.picture = k.pictureByParam.front().second;
            k.properties = {
                choice("param", "the gate's colour and shape (_x across, _y and _ys tall)", variants)};
        }
    add(out, Group::enemy, enemyRows());
    add(out, Group::event, eventRows());
    // The name here is only a label: a real board carries its own text as its name, which is why
    // find() does not compare names in this group.
    out.push_back({"board", Group::board, "sign board; its name is the text it shows", {}, {}, "", {}});
    return out;
}

}  // namespace

// These words go into the JSON as each kind's "group", so changing one changes what readers of
// that output see. The return after the switch is reached only by a value outside the enumeration.
const char* groupName(Group g) {
    switch (g) {
        case Group::object:
            return "object";
        case Group::enemy:
            return "enemy";
        case Group::event:
            return "event";
        case Group::board:
            return "board";
    }
    return "";
}

// The table is built on the first call and never changed afterwards, so pointers and references
// into it stay good until the program ends.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = build();
    return table;
}

// Both group and name must match, so an enemy's name looked up among the objects gives null. In
// the board group any name finds the one board row, even an empty name. The result points into the
// shared table and is not the caller's to delete.
const Kind* find(Group group, const std::string& name) {
    for (const Kind& k : kinds())
        if (k.group == group && (k.name == name || group == Group::board)) return &k;
    return nullptr;
}

// An empty string means that the value is fine. Otherwise the text is the end of a sentence for
// the caller to begin: a cover with "param" 9 gives "param" "9" is outside 1..8, each of the first
// two in quotes. When `present` is false, `value` is not looked at.
std::string fault(const Property& p, const std::string& value, bool present) {
    if (!present) return p.optional ? "" : "has no \"" + p.name + "\"";
    const std::string is = "\"" + p.name + "\" \"" + value + "\" ";
    switch (p.value.type) {
        case Value::Type::text:
            return "";
        case Value::Type::choice: {
            const std::vector<std::string>& c = p.value.choices;
            // The whole text must be equal, with no trimming or number conversion: for the choices
            // 0 and 1, " 1" and "01" both fail.
            if (std::find(c.begin(), c.end(), value) != c.end()) return "";
            // Names every allowed value in the message, separated by commas, as in "is none of 0,
            // 1".
            std::string list;
            for (const std::string& v : c) list += (list.empty() ? "" : ", ") + v;
            return is + "is none of " + list;
        }
        case Value::Type::number: {
            int n = 0;
            // from_chars takes no leading space or plus sign and stops at the first character that
            // is no digit. Checking that it reached the end refuses "12a", which would otherwise
            // pass as 12. Empty text and digits too large for an int set ec and get the same
            // answer. Leading zeros are accepted, so "07" counts as 7.
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size()) return is + "is no whole number";
            // Both bounds belong to the range: for 1..8, the values 1 and 8 pass while 0 and 9 do
            // not.
            if (n < p.value.lo || n > p.value.hi)
                return is + "is outside " + std::to_string(p.value.lo) + ".." + std::to_string(p.value.hi);
            return "";
        }
    }
    return "";
}

// Objects keep the order in which their members are set and the table's order is fixed, so the
// same table gives the same text each time. A new member is best set at a fixed place for the same
// reason.
host::Json toJson() {
    // Indexed by the number behind Value::Type, so these words must stand in the order in which
    // that enumeration declares its members; a type added there needs its word here, or the lookup
    // below reads past the end.
    static const char* const kTypes[] = {"number", "choice", "text"};
    host::Json all = host::Json::array();
    for (const Kind& k : kinds()) {
        host::Json props = host::Json::array();
        for (const Property& p : k.properties) {
            host::Json j = host::Json::object();
            j.set("name", p.name);
            j.set("meaning", p.meaning);
            j.set("type", kTypes[int(p.value.type)]);
            // The bounds are written for numbers only, and "choices" below for choices only, so a
            // reader has to look at "type" before expecting either.
            if (p.value.type == Value::Type::number) {
                j.set("min", p.value.lo);
                j.set("max", p.value.hi);
            }
            if (p.value.type == Value::Type::choice) {
                host::Json c = host::Json::array();
                for (const std::string& v : p.value.choices) c.push(v);
                j.set("choices", c);
            }
            j.set("optional", p.optional);
            props.push(j);
        }
        host::Json cells = host::Json::array();
        // Each cell becomes a pair [dx, dy], across first; a kind without a footprint gets an
        // empty array, not a missing member.
        for (const maprules::Cell& c : k.footprint) cells.push(host::Json::array({c.dx, c.dy}));
        host::Json j = host::Json::object();
        j.set("name", k.name);
        j.set("group", groupName(k.group));
        j.set("what", k.what);
        j.set("properties", props);
        j.set("footprint", cells);
        j.set("picture", k.picture);
        // Written for every kind so that readers find the same members everywhere; it is an empty
        // object except for the gate, where it maps each variant to its frame. If two rows had the
        // same "param", the later one would win, as set() replaces.
        host::Json byParam = host::Json::object();
        for (const auto& [param, frame] : k.pictureByParam) byParam.set(param, frame);
        j.set("pictureByParam", byParam);
        all.push(j);
    }
    // The list sits under "kinds" in an outer object, so further members can be added beside it
    // without changing the shape that readers know.
    host::Json out = host::Json::object();
    out.set("kinds", all);
    return out;
}

}  // namespace mapkinds
