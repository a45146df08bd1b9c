// What a map maker may place: every kind the object and enemy factories, the tile events and the boards know,
// with what each property of it holds. The checker, the Tiled project and the map makers' page read this.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/check_maps_rules.h"
#include "host/json.h"

namespace mapkinds {

enum class Group { object, enemy, event, board };
const char* groupName(Group g);  // the map's object group: "object", "enemy", "event", "board"

// What a property holds, as far as the game tells good values from bad ones.
struct Value {
    enum class Type { number, choice, text };
    Type type = Type::text;
    int lo = 0, hi = 0;                // number: the whole numbers the game uses
    std::vector<std::string> choices;  // choice: every value the game knows, in its order
};

struct Property {
    std::string name;     // "param", or an event's "go" and "return"
    std::string meaning;  // for map makers, one line
    Value value;
    bool optional = false;  // may be left out (the game then reads 0)
};

struct Kind {
    std::string name;  // the object's name in the map, which the game goes by, and its Tiled type
    Group group;
    std::string what;  // one line for map makers
    std::vector<Property> properties;
    std::vector<maprules::Cell> footprint;  // cells it builds on, from the checker's table
    std::string picture;                    // the sprite frame that shows it in Tiled, "" for none
    // Kinds whose look "param" chooses (the gates): the frame of each value.
    std::vector<std::pair<std::string, std::string>> pictureByParam;
};

// Every kind, objects in the factory's order, then enemies, events and the board.
const std::vector<Kind>& kinds();
// The kind a map entry of `group` named `name` is, or none. (The factory also makes a gate of an object with
// any other name whose "param" is a gate variant; the maps name theirs "gate".)
const Kind* find(Group group, const std::string& name);
// "" when `value` is fit for `p`, else why not, in the words of a fault line.
std::string fault(const Property& p, const std::string& value, bool present);

// The whole table as JSON (zarva --map-kinds), which tools/maps/tiled_project.py turns into the Tiled project
// and the map makers' page.
host::Json toJson();

}  // namespace mapkinds
