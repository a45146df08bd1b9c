// The story as the map checker walks it: its steps in order, what each gives the player, and what in the
// maps stands in the way until the story opens it.
#pragma once

#include <string>
#include <vector>

namespace mapstory {

// What the player holds after a step, on top of what came before.
struct Gains {
    std::vector<int> switches;
    std::vector<int> tickets;  // ticket slots
    int sword = 0;             // the sword level, when the step gives a sword
    // Pushable pieces the step has put where they belong: from then on they stand out of the way.
    std::vector<std::string> solves;
};

// One step of the story: the cell it needs reached, and what the player holds after it.
struct Step {
    const char* name;
    const char* map;  // map code
    int col, row;     // row counted from the top
    Gains gains;
};

// The steps in the order of the game's hints, earliest first.
const std::vector<Step>& steps();

// When a piece that stands in the way is out of it.
struct Opens {
    enum Kind {
        Never,   // in the story
        Switch,  // event switch n is set
        Ticket,  // ticket slot n is held
        Sword,   // the sword is of level n or better
        Solved,  // a step has solved the pushable pieces of type `type`
    };
    Kind kind = Never;
    int n = 0;
    std::string type;
    bool inverse = false;  // the other way round: in the way once the condition holds
};

// A cell an object keeps blocked until its condition opens it.
struct Blocker {
    int dx, dy;  // tiles from the object, +y up
    Opens opens;
};

// The cells an entry of a map group ("object" or "enemy") keeps blocked, and until when. Types not named
// here block nothing the story needs (walk-over items, floor switches, controllers the player stands on).
std::vector<Blocker> blockersOf(const std::string& group, const std::string& name, const std::string& param);

// What an object that takes the player to another map without a warp (maprules::codeLinks) needs to do so.
Opens linkOpens(const std::string& name);

// The event switch a floor switch type records its press in, or -1 for a name that is no floor switch.
int floorSwitchOf(const std::string& name);

// The slot a ticket gate's "param" opens with (-1: free mode only), or -2 for a param that is no gate.
int gateSlotOf(const std::string& param);

}  // namespace mapstory
