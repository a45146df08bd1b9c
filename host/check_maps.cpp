// Map checker: loads every map the game names and reports what would break in play, one line per fault.
#include "host/check_maps.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include "engine/tmx.h"
#include "host/check_maps_cells.h"
#include "host/check_maps_progress.h"
#include "host/check_maps_rules.h"
#include "host/map_kinds.h"

namespace {

using mapcells::at;
using mapcells::cellsOf;
using mapcells::field;
using mapcells::Spot;
using mapcells::spotOf;
using mapcells::walkable;

// A number as the game writes entry and item numbers: decimal digits without leading zeros.
bool plainNumber(const std::string& s) {
    // The cap of four digits keeps the std::stoi calls made on such numbers in range. An empty
    // string is turned away first, so s[0] further down has a character to read.
    if (s.empty() || s.size() > 4 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // "0" and "12" pass and "07" does not. Entry numbers are compared as text, and checkWarps
    // looks up the entry of a warp to "010207" as "7", so an entry stored as "07" would not be
    // found.
    return s == "0" || s[0] != '0';
}

std::string twoDigits(const std::string& n) {
    // "7" becomes "07" and "12" stays as it is. Put behind a four-character map code, this gives
    // the form in which warps and item keys name their target.
    return n.size() == 1 ? "0" + n : n;
}

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Works in two stages. First each loaded map is checked by itself, which also collects its
// entries, warps, stars, drops and crystals in the members. Then the checks across maps compare
// those collections with each other and with maprules. Faults and collections add up and are not
// reset, so one Checker is good for one run.
class Checker {
  public:
    // The stream and the name lists are held by reference and pointer and must outlive the
    // Checker. The roots must not be empty, since mapFile falls back on the first.
    Checker(std::vector<std::string> roots, std::ostream& out, const MapVocabulary* names)
        : roots_(std::move(roots)), out_(out), names_(names) {}

    // Returns the number of faults written. The note about unchecked names is not counted as one.
    int run() {
        if (!names_)
            out_ << "note: object and enemy names not checked (the factories' name lists were not given)\n";
        for (const std::string& code : maprules::mapCodes()) {
            // A map that fails to load gets its fault here and stays out of maps_. A warp that
            // leads to it is then reported too, as going to a map that does not exist.
            auto map = eng::loadTmx(mapFile(code + ".tmx"));
            if (!map) {
                fault(code, "cannot be loaded: " + map.error());
                continue;
            }
            maps_.emplace(code, std::move(*map));
        }
        // Each map has to pass through checkMap before the calls below, because a warp may lead to
        // an entry on a map that comes later in the order.
        for (const auto& [code, map] : maps_) checkMap(code, map);
        checkWarps();
        checkItems();
        checkReach();
        // The progress check reports through this callback, so its faults are written in the same
        // form and added to the same count.
        checkProgress(maps_, [this](const std::string& code, const std::string& what) { fault(code, what); });
        checkWorld();
        return faults_;
    }

  private:
    void fault(const std::string& code, const std::string& what) {
        out_ << code << ".tmx: " << what << "\n";
        ++faults_;
    }

    // For faults that belong to no single map, such as a crystal that was found nowhere.
    void faultOnAll(const std::string& what) {
        out_ << "maps: " << what << "\n";
        ++faults_;
    }

    void checkMap(const std::string& code, const eng::TmxMap& map) {
        if (map.tileWidth != 64 || map.tileHeight != 64)
            fault(code, "tiles are " + std::to_string(map.tileWidth) + " x " +
                            std::to_string(map.tileHeight) + " pixels, not 64 x 64");
        for (const char* layer : {"collision", "tile", "object"})
            if (!map.layer(layer)) fault(code, std::string("tile layer \"") + layer + "\" is missing");
        for (const char* group : {"enemy", "object", "board", "event"})
            if (!map.group(group)) fault(code, std::string("object group \"") + group + "\" is missing");
        checkTiles(code, map);
        // Claims are keyed by column and row without the map code, so those of the previous map
        // would clash with this one's if they stayed.
        claims_.clear();
        if (const eng::TmxObjectGroup* g = map.group("event"))
            for (const eng::TmxObject& o : g->objects) checkEvent(code, map, o);
        if (const eng::TmxObjectGroup* g = map.group("board"))
            for (const eng::TmxObject& o : g->objects) {
                const Spot s = spotOf(map, o);
                if (!offTheMap(code, map, "board \"" + field(o, "name") + "\"", s))
                    checkKind(code, mapkinds::Group::board, o, s);
            }
        // "planned" is not among the groups demanded above, so a map without it passes silently.
        // Its objects skip the property and factory name checks but still claim cells and count as
        // code links.
        for (const char* group : {"object", "enemy", "planned"}) {
            const eng::TmxObjectGroup* g = map.group(group);
            if (!g) continue;
            for (const eng::TmxObject& o : g->objects) checkObject(code, map, group, o);
        }
        checkOnFoot(code, map);
        checkArrivals(code, map);
    }

    // A player arriving on stairs steps off them to walk on; when every step off is onto other stairs,
    // the only way on is a warp the player never chose.
    void checkArrivals(const std::string& code, const eng::TmxMap& map) {
        // Two passes are needed: the cells of all stairs must be known before a step off any of
        // them can be judged, since the neighbour may come later in the list. A warp whose "go" is
        // "0" leads nowhere, so its cell is ordinary floor here.
        const eng::TmxObjectGroup* events = map.group("event");
        if (!events) return;
        std::set<std::pair<int, int>> stairs;
        for (const eng::TmxObject& o : events->objects)
            if (field(o, "name") == "warp" && field(o, "go") != "0")
                for (const Spot& c : cellsOf(map, o)) stairs.insert({c.col, c.row});
        for (const eng::TmxObject& o : events->objects) {
            if (field(o, "name") != "warp" || field(o, "go") == "0") continue;
            const Spot s = spotOf(map, o);
            bool free = false;
            // One walkable cell that holds no stairs is enough. With stairs at (5, 5), walls on
            // three sides and other stairs at (5, 6), no step counts and the entry is reported. If
            // a warp covers several cells, its other cells are in the set as well and do not count
            // as a way off.
            for (const Spot& d : mapcells::kSteps) {
                const int col = s.col + d.col, row = s.row + d.row;
                free |= walkable(map, col, row) && !stairs.count({col, row});
            }
            if (!free)
                fault(code, "entry " + field(o, "return") + " at " + at(s) +
                                ": a player arriving there can step off only onto other stairs");
        }
    }

    // Stars, drops and crystals must be reachable on foot from an entry point, over walkable cells and
    // along slides (objects are not counted: gates and blocks open during play).
    void checkOnFoot(const std::string& code, const eng::TmxMap& map) {
        const eng::TmxObjectGroup* events = map.group("event");
        const eng::TmxObjectGroup* objects = map.group("object");
        // Nothing can be searched without these, and checkMap has already reported whichever is
        // absent.
        if (!events || !objects || !map.layer("collision")) return;
        // One flag for each cell, row after row: on a map 10 cells wide, the cell at column 3, row
        // 2 has index 23.
        std::vector<char> seen(size_t(map.width) * size_t(map.height), 0);
        std::deque<Spot> todo;
        // Walkability is asked before the flag is read because steps from an edge cell give
        // coordinates such as column -1, which must not index seen. Cells are marked when queued,
        // not when taken out, so each enters the queue at most once and the search ends.
        auto visit = [&](int col, int row) {
            if (!walkable(map, col, row) || seen[size_t(row) * map.width + col]) return;
            seen[size_t(row) * map.width + col] = 1;
            todo.push_back({col, row});
        };
        static const std::map<std::string, Spot> slideSteps = {
            {"down_slide", {0, 1}}, {"up_slide", {0, -1}}, {"left_slide", {-1, 0}}, {"right_slide", {1, 0}}};
        std::map<std::pair<int, int>, Spot> slides;  // cell -> the step a slide adds there
        for (const eng::TmxObject& o : events->objects) {
            const std::string name = field(o, "name");
            const Spot s = spotOf(map, o);
            auto step = slideSteps.find(name);
            // Every warp is a starting point, including one with "go" "0", as the player can
            // arrive there. One on a blocked cell starts nothing, because visit refuses it.
            if (name == "warp") visit(s.col, s.row);
            if (step == slideSteps.end()) continue;
            // When two slides cover the same cell, the later one in the object list replaces the
            // earlier.
            for (const Spot& c : cellsOf(map, o)) slides[{c.col, c.row}] = step->second;
        }
        while (!todo.empty()) {
            const Spot s = todo.front();
            todo.pop_front();
            for (const Spot& d : mapcells::kSteps) visit(s.col + d.col, s.row + d.row);
            auto slide = slides.find({s.col, s.row});
            if (slide != slides.end()) visit(s.col + slide->second.col, s.row + slide->second.row);
        }
        // Items on a blocked cell are passed over here, since checkObject has its own fault for
        // them. The walkable test also has to come before the lookup in seen, for an item may lie
        // off the map.
        for (const eng::TmxObject& o : objects->objects) {
            const std::string name = field(o, "name");
            const Spot s = spotOf(map, o);
            if ((name == "star" || name == "drop" || name == "crystal") && walkable(map, s.col, s.row) &&
                !seen[size_t(s.row) * map.width + s.col])
                fault(code, name + " " + field(o, "param") + " at " + at(s) +
                                " cannot be reached on foot from any entry point");
        }
    }

    // A map file as the game finds it: from the first root that has it.
    std::string mapFile(const std::string& name) const {
        // The order of the roots decides: a map in an earlier root hides one of the same name in a
        // later root.
        for (const std::string& root : roots_)
            if (std::filesystem::exists(root + "/map-2x/" + name)) return root + "/map-2x/" + name;
        // With the file in no root, a path is still returned, so that the load fails and its error
        // reaches the report.
        return roots_.front() + "/map-2x/" + name;
    }

    // A tileset image the game can draw: beside its map, or found by name in a root, as textures are.
    bool imageFound(const std::string& image) const {
        // The path is tried as the tileset gives it, then by bare file name: "art/walls.png" is
        // looked for as walls.png in each root and in its map-2x folder.
        if (std::filesystem::exists(image)) return true;
        const std::string name = std::filesystem::path(image).filename().string();
        for (const std::string& root : roots_)
            if (std::filesystem::exists(root + "/map-2x/" + name) ||
                std::filesystem::exists(root + "/" + name))
                return true;
        return false;
    }

    void checkTiles(const std::string& code, const eng::TmxMap& map) {
        for (const eng::TmxTileset& ts : map.tilesets)
            if (!ts.image.empty() && !imageFound(ts.image))
                fault(code, "tileset \"" + ts.name + "\": its image " + ts.image + " is missing");
        // Each layer gives at most one fault, with a count and the first place found going row by
        // row. A tileset that went missing would otherwise fill the report with a line for each
        // cell.
        for (const eng::TmxLayer& layer : map.layers) {
            int bad = 0;
            Spot first;
            for (int row = 0; row < layer.height; ++row)
                for (int col = 0; col < layer.width; ++col) {
                    uint32_t gid = layer.gid(col, row);
                    if (gid == 0) continue;
                    // With firstGid 101 and a count of 50, gid 150 gives 49 and belongs to the
                    // tileset, while 151 gives 50 and is bad. A gid for which no tileset is found
                    // is bad too.
                    const eng::TmxTileset* ts = map.tilesetFor(gid);
                    // A tileset that gives no count (nor its picture's size) is taken at its word.
                    if (ts && (ts->tileCount == 0 || int(gid) - ts->firstGid < ts->tileCount)) continue;
                    if (bad++ == 0) first = {col, row};
                }
            if (bad)
                fault(code, "layer \"" + layer.name + "\": " + std::to_string(bad) +
                                " tile(s) outside every tileset, first at " + at(first));
        }
    }

    void checkEvent(const std::string& code, const eng::TmxMap& map, const eng::TmxObject& o) {
        const std::string name = field(o, "name"), param = field(o, "param");
        const Spot s = spotOf(map, o);
        // A warp off the map stops here and is not entered in entries_, so warps that lead to it
        // are reported as well.
        if (offTheMap(code, map, name, s)) return;
        if (name == "warp") {
            const std::string go = field(o, "go"), ret = field(o, "return");
            // plainNumber has to come first, because std::stoi throws on text without digits. It
            // lets through up to four digits, hence the separate limit of 99, the most that the
            // two digits of a destination can hold.
            if (!plainNumber(ret) || std::stoi(ret) > 99) {
                fault(code, "warp at " + at(s) + ": \"return\" \"" + ret +
                                "\" is no entry number (0 to 99, written without leading zeros)");
                return;
            }
            if (!walkable(map, s.col, s.row))
                fault(code, "warp " + ret + " at " + at(s) + " stands on a blocked cell");
            // Comparing with exactly 2 reports a shared number once, however many warps carry it.
            // The count also records that the entry exists, which checkWarps relies on.
            if (++entries_[code][ret] == 2)
                fault(code, "entry " + ret + " is the \"return\" of more than one warp");
            // "0" marks a warp that is only a place to arrive. Others must be six digits before
            // they join warps_, since checkWarps cuts them at the fourth character and converts
            // the rest: "010203" is map 0102, entry 3.
            if (go != "0") {
                if (go.size() != 6 ||
                    !std::all_of(go.begin(), go.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    fault(code, "warp " + ret + ": \"go\" \"" + go +
                                    "\" is neither \"0\" nor a six-digit map number");
                else
                    warps_.push_back({code, go});
            }
        } else {
            checkKind(code, mapkinds::Group::event, o, s);
        }
    }

    // An entry that lies off the map is never reached in play (and its cell reads no layer).
    bool offTheMap(const std::string& code, const eng::TmxMap& map, const std::string& who, Spot s) {
        // True means that the fault has been reported and the caller must drop the entry, as later
        // checks read the map at this cell.
        if (mapcells::inside(map, s)) return false;
        fault(code, who + " at " + at(s) + " lies outside the map (" + std::to_string(map.width) + " x " +
                        std::to_string(map.height) + " cells)");
        return true;
    }

    // The entry's class (Tiled's object type) agrees with its name, which the game goes by, and each of its
    // properties holds a value the game knows. False when a property is wrong.
    bool checkKind(const std::string& code, mapkinds::Group group, const eng::TmxObject& o, Spot s) {
        const std::string name = field(o, "name"), cls = field(o, "type");
        const std::string who =
            (group == mapkinds::Group::board ? "board \"" + name + "\"" : name) + " at " + at(s);
        // A class that disagrees with the name is reported but does not turn the result false;
        // only a bad property does. An empty class is accepted.
        if (!cls.empty() && group != mapkinds::Group::board && cls != name)
            fault(code, who + ": its class \"" + cls + "\" " +
                            (mapkinds::find(group, cls) ? "differs from its name (the game goes by the name)"
                                                        : "is unknown to the game"));
        else if (group == mapkinds::Group::board && !cls.empty() && cls != "board")
            fault(code, who + ": its class \"" + cls + "\" is not \"board\"");
        bool sound = true;
        const mapkinds::Kind* kind = mapkinds::find(group, name);
        // A name without a known kind has no properties to test and passes. Unknown objects and
        // enemies are left to checkObject, which compares them with the factories' lists.
        if (!kind) return true;
        // The loop goes on after a fault, so one entry can give a line for each of its bad
        // properties.
        for (const mapkinds::Property& p : kind->properties) {
            const std::string why = mapkinds::fault(p, field(o, p.name.c_str()), o.contains(p.name));
            if (why.empty()) continue;
            fault(code, who + ": " + why);
            sound = false;
        }
        return sound;
    }

    void checkObject(const std::string& code, const eng::TmxMap& map, const std::string& group,
                     const eng::TmxObject& o) {
        const std::string name = field(o, "name"), param = field(o, "param");
        const Spot s = spotOf(map, o);
        // The early returns in this method come before the item is recorded. A star off the map or
        // with a bad property therefore brings a second fault if the game needs it, namely that
        // its key is on no map.
        if (offTheMap(code, map, name, s)) return;
        if (group != "planned" &&
            !checkKind(code, group == "enemy" ? mapkinds::Group::enemy : mapkinds::Group::object, o, s))
            return;
        if (group == "object" && (name == "star" || name == "drop" || name == "crystal")) {
            if (!plainNumber(param)) {
                fault(code, name + " at " + at(s) + ": \"param\" \"" + param +
                                "\" is no number without leading zeros");
                return;
            }
            if (!walkable(map, s.col, s.row))
                fault(code, name + " " + param + " at " + at(s) + " stands on a blocked cell");
            // Crystals are numbered across all maps, so the number alone is the key. Stars and
            // drops are numbered within their map: star "3" on map 0101 gets the key "010103".
            if (name == "crystal")
                crystals_[std::stoi(param)].push_back(code);
            else
                (name == "star" ? stars_ : drops_)[code + twoDigits(param)].push_back(code);
        }
        if (names_ && group != "planned") {
            // Gates are recognised by "param" rather than by name, so an object whose name is not
            // in the list still passes when its "param" is a gate variant.
            const bool known = group == "enemy" ? contains(names_->enemies, name)
                                                : contains(names_->objects, name) ||
                                                      contains(maprules::gateVariants(), param);
            if (!known) fault(code, group + " \"" + name + "\" at " + at(s) + " is unknown to the factory");
        }
        // Objects listed in codeLinks count as warps from this map, so checkWarps and checkReach
        // follow them just like the drawn ones.
        for (const maprules::CodeLink& link : maprules::codeLinks())
            if (name == link.object) warps_.push_back({code, link.mapNumber});
        // Enemies claim no cell and may share one with an object. The class is tested as well as
        // the group, because the "planned" group can hold enemies too.
        if (group == "enemy" || field(o, "type") == "enemy") return;
        // The object and all its pieces share this number, so a piece that lands on its own
        // object's cell is no clash.
        const int owner = ++objectCount_;
        claim(code, s, owner, name + " at " + at(s), false);
        for (const maprules::Footprint& f : maprules::footprints()) {
            if (name != f.name) continue;
            for (const maprules::Cell& c : f.cells) {
                const std::string piece = "(" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")";
                // dy counts up the map while rows count down, hence the minus: a piece with dy 2
                // of an object on row 5 lands on row 3.
                if (!walkable(map, s.col + c.dx, s.row - c.dy))
                    fault(code, name + " at " + at(s) + ": its piece at " + piece +
                                    " lands off the walkable cells");
                claim(code, {s.col + c.dx, s.row - c.dy}, owner,
                      "the piece " + piece + " of " + name + " at " + at(s), true);
            }
        }
    }

    // One map object a cell: of two on a cell the player's step meets only the first, so the other (an item,
    // a dropped box) could never be taken. What objects build may stand on one another (two switches' blocks
    // on one cell), never on another object's cell.
    void claim(const std::string& code, Spot cell, int owner, const std::string& who, bool piece) {
        // A clash needs two different owners, at least one of them standing there itself. Two
        // switches' pieces on a cell pass, while a box under a switch's piece is reported,
        // whichever of the two was claimed first.
        for (const Claim& c : claims_[{cell.col, cell.row}])
            if (c.owner != owner && !(piece && c.piece))
                fault(code, who + " and " + c.who + " claim the same cell");
        claims_[{cell.col, cell.row}].push_back({owner, who, piece});
    }

    void checkWarps() {
        // Gathers every way to arrive at an entry: the entries that code uses, the warps and the
        // gates. Whatever is in entries_ but not in this set is reported as unused.
        std::set<std::string> reached(maprules::codeEntries().begin(), maprules::codeEntries().end());
        for (const Link& w : warps_) {
            // For "010203" the target is "0102" and the entry "3". Converting to a number and back
            // drops the leading zero, which the keys of entries_ do not have.
            const std::string target = w.to.substr(0, 4), entry = std::to_string(std::stoi(w.to.substr(4)));
            reached.insert(w.to);
            if (!maps_.count(target))
                fault(w.from, "a warp goes to \"" + w.to + "\", but map " + target + " does not exist");
            else if (!entries_[target].count(entry))
                fault(w.from,
                      "a warp goes to \"" + w.to + "\", but map " + target + " has no entry " + entry);
        }
        for (const std::string& key : maprules::gateKeys()) reached.insert(key);
        // Here the entry goes back to two digits, "3" to "03", because reached holds full
        // six-character numbers.
        for (const auto& [code, entries] : entries_)
            for (const auto& [entry, count] : entries)
                if (!reached.count(code + twoDigits(entry)))
                    fault(code, "entry " + entry + " is reached by no warp, gate or start");
        // Gates and code send the player to these entries without a warp in warps_ to show it, so
        // they are demanded separately. Maps that were not loaded are passed over.
        std::vector<std::string> required = maprules::gateKeys();
        required.insert(required.end(), maprules::codeEntries().begin(), maprules::codeEntries().end());
        for (const std::string& key : required) {
            const std::string code = key.substr(0, 4), entry = std::to_string(std::stoi(key.substr(4)));
            if (maps_.count(code) && !entries_[code].count(entry))
                fault(code, "\"" + key + "\" needs an entry point: a warp whose \"return\" is " + entry);
        }
    }

    // Compares both ways: each key the game wants must stand on exactly one object, and each key
    // found must be one the game wants.
    void checkKeys(const char* what, const std::vector<std::string>& keys,
                   const std::map<std::string, std::vector<std::string>>& found) {
        for (const std::string& key : keys) {
            const std::string code = key.substr(0, 4);
            auto it = found.find(key);
            // Items of a map that was not loaded cannot have been found, so they get no fault
            // here.
            if (!maps_.count(code)) continue;
            if (it == found.end())
                fault(code, std::string(what) + " " + key + " is on no map");
            else if (it->second.size() > 1)
                fault(code, std::string(what) + " " + key + " stands " + std::to_string(it->second.size()) +
                                " times");
        }
        // The list of codes is filled as soon as its key is created, so front() has an element.
        for (const auto& [key, codes] : found)
            if (!contains(keys, key))
                fault(codes.front(), std::string(what) + " " + key + " is no " + what + " key of the game");
    }

    void checkItems() {
        checkKeys("star", maprules::starKeys(), stars_);
        checkKeys("drop", maprules::dropKeys(), drops_);
        const std::vector<int>& wanted = maprules::placedCrystals();
        for (int n : wanted)
            if (!crystals_.count(n)) faultOnAll("crystal " + std::to_string(n) + " is on no map");
        // A crystal that should not be placed gets that one fault, even if it stands several
        // times. The fault is put on the first map where it was found.
        for (const auto& [n, codes] : crystals_) {
            if (std::find(wanted.begin(), wanted.end(), n) == wanted.end())
                fault(codes.front(), "crystal " + std::to_string(n) + " should not stand on a map");
            else if (codes.size() > 1)
                fault(codes.front(),
                      "crystal " + std::to_string(n) + " stands " + std::to_string(codes.size()) + " times");
        }
    }

    void checkReach() {
        // Only the first code entry counts as the start. The other code entries and the gates do
        // not make a map reachable here, so each map needs a chain of warps or code links from
        // that one.
        const std::string start = maprules::codeEntries().front().substr(0, 4);
        std::set<std::string> seen = {start};
        std::deque<std::string> todo = {start};
        while (!todo.empty()) {
            const std::string from = todo.front();
            todo.pop_front();
            // Links are followed in their own direction, so a way out of a map does not make that
            // map reachable. The insert succeeds once for each map, which ends the search when
            // warps form a circle.
            for (const Link& w : warps_)
                if (w.from == from && seen.insert(w.to.substr(0, 4)).second)
                    todo.push_back(w.to.substr(0, 4));
        }
        for (const auto& [code, map] : maps_)
            if (!seen.count(code))
                fault(code,
                      "cannot be reached from \"" + maprules::codeEntries().front() + "\" through warps");
    }

    // The world map is loaded apart from maps_ and has only its area layers and tiles checked. The
    // checks of events, objects and warps do not apply to it.
    void checkWorld() {
        auto world = eng::loadTmx(mapFile("worldmap.tmx"));
        if (!world) {
            fault("worldmap", "cannot be loaded: " + world.error());
            return;
        }
        for (const std::string& layer : maprules::worldLayers())
            if (!world->layer(layer)) fault("worldmap", "area layer \"" + layer + "\" is missing");
        checkTiles("worldmap", *world);
    }

    // The first four characters of `to` are the map code and the rest is the entry number. The
    // rest must begin with a digit, or std::stoi throws in checkWarps.
    struct Link {
        std::string from, to;  // map code, destination map number
    };

    std::vector<std::string> roots_;  // searched in order, as the game searches them
    std::ostream& out_;
    // Null when the caller gave no lists; the factory name check is then skipped.
    const MapVocabulary* names_;
    int faults_ = 0;
    // Holds just the maps that loaded, so the other checks take absence from here to mean that a
    // map cannot be used.
    std::map<std::string, eng::TmxMap> maps_;
    std::map<std::string, std::map<std::string, int>> entries_;  // map code -> entry number -> warps with it
    std::vector<Link> warps_;
    std::map<std::string, std::vector<std::string>> stars_, drops_;  // key -> maps it stands on
    std::map<int, std::vector<std::string>> crystals_;
    struct Claim {
        int owner;        // the object, counted over every map
        std::string who;  // what stands there, for the fault line
        bool piece;       // built by the object, not the object itself
    };
    std::map<std::pair<int, int>, std::vector<Claim>> claims_;  // this map's cells
    int objectCount_ = 0;
};

}  // namespace

// For callers without the factories' lists: the report opens with a note that names were not
// checked.
int checkMaps(const std::string& resourceRoot, std::ostream& out) {
    return Checker({resourceRoot}, out, nullptr).run();
}

// The Checker lives only for this call, so `names` and `out` need not outlast it.
int checkMaps(const std::vector<std::string>& roots, std::ostream& out, const MapVocabulary& names) {
    return Checker(roots, out, &names).run();
}
