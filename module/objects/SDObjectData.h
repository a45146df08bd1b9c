// Object factory: turns one entry of a map's "object" group into a map object, by one table of type names.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "objects/SDObject.h"

class SDObjectData {
  public:
    // One entry of the "object" group as the scene hands it over.
    struct Entry {
        const char* name;    // the type name
        const char* param;   // the "param" property, "" when the entry has none
        eng::Vec2 position;  // the centre of the entry's cell
    };
    // Builds what an entry stands for: a set-up object, or none (decorations and flags).
    using Make = eng::Ptr<SDObject> (*)(const Entry& entry);
    // A new, not yet set-up instance of a gate class.
    using Create = eng::Ptr<SDObject> (*)();

    // A row of the type table. The type's class is named in the row's comment until it is in the game.
    struct ObjectRow {
        const char* name;  // type name as in the map files; nullptr marks where the gates are tried
        Make make;         // nullptr while the type's class is not in the game: the entry is skipped
    };
    // A row of the gate table, chosen by "param".
    struct GateRow {
        const char* param;  // the gate variant
        const char* image;  // the gate's sprite frame
        Create create;      // nullptr while the gate's class is not in the game: the entry is skipped
    };

    // The object of the entry's type, positioned and set up, or none (decorations, flags, unknown types).
    static eng::Ptr<SDObject> getSDObject(const char* name, const char* param, eng::Vec2 position);
    // The event switch a floor-switch type records its press in; 0 for any other name.
    static int getBlockSwtEventNo(const char* name);

    // The tables, in the order names are compared.
    static std::span<const ObjectRow> objectRows();
    static std::span<const GateRow> gateRows();
    // The gate row of a "param", or none when it names no gate.
    static const GateRow* gateFor(const char* param);
    // Every type name of the map files the factory knows, gates aside (they go by "param").
    static std::vector<std::string> getNames();

    // The first name (or gate variant) that stands twice in `rows`, or none: the tables allow each once.
    template <class Row>
    static constexpr const char* firstDuplicate(std::span<const Row> rows) {
        for (size_t i = 0; i < rows.size(); ++i)
            for (size_t j = i + 1; j < rows.size(); ++j)
                if (key(rows[i]) && key(rows[j]) && std::string_view(key(rows[i])) == key(rows[j]))
                    return key(rows[i]);
        return nullptr;
    }

    // "param" as the map files' numbers are read: optional sign and leading digits, 0 for text that is no
    // number.
    static int paramNumber(const char* param);

    // Pattern G: a gate class set up as a solid object above the player, showing the row's image; the
    // vertical variants ("_y", "_ys") are tall, "green_x2" is never culled.
    static eng::Ptr<SDObject> makeGate(const GateRow& row, const Entry& entry);
    // The set-up part of pattern G on a gate already created and positioned.
    static void setUpGate(SDObject& gate, const GateRow& row);

  private:
    static constexpr const char* key(const ObjectRow& r) { return r.name; }
    static constexpr const char* key(const GateRow& r) { return r.param; }
};

// The creation patterns the table's rows are made of.
namespace sdpattern {

// Pattern A: create (with the class's constructor arguments, if any), position, then the virtual set-up.
template <class T, class... Args>
eng::Ptr<SDObject> standard(const SDObjectData::Entry& e, Args&&... args) {
    auto o = eng::make<T>(std::forward<Args>(args)...);
    o->setPosition(e.position);
    o->initSDObject();
    return o;
}

// Pattern P: create, position, then the class's own set-up with the number in "param" (no virtual set-up).
template <class T, auto Init>
eng::Ptr<SDObject> withParam(const SDObjectData::Entry& e) {
    auto o = eng::make<T>();
    o->setPosition(e.position);
    (o.get()->*Init)(SDObjectData::paramNumber(e.param));
    return o;
}

// Pattern S: a floor switch learns the event switch of its type before its set-up runs.
template <class T, class... Args>
eng::Ptr<SDObject> floorSwitch(const SDObjectData::Entry& e, Args&&... args) {
    auto o = eng::make<T>(std::forward<Args>(args)...);
    o->setPosition(e.position);
    o->eventNo = SDObjectData::getBlockSwtEventNo(e.name);
    o->initSDObject();
    return o;
}

// A gate row's instance (pattern G sets it up).
template <class T>
eng::Ptr<SDObject> create() {
    return eng::make<T>();
}

}  // namespace sdpattern
