// Lamp-button fields: the plain state of one field (which lamps are lit, which are locked) and the table of
// the three placed fields, so the objects draw the state and a solver can walk it without a scene.
#pragma once

#include <cstdint>
#include <span>

// One lamp-button field: stepping on a lamp toggles it unless it is locked; solved when every lamp is lit.
class LampField {
  public:
    explicit LampField(int count) : count_(count) {}

    // The player stepped on lamp i: toggles it and answers true, or answers false when it is locked.
    bool press(int i);
    // Takes no more presses; whether it is lit does not change.
    void lock(int i);
    void lockAll();
    bool lit(int i) const { return (lit_ >> i) & 1u; }
    bool locked(int i) const { return (locked_ >> i) & 1u; }
    bool allLit() const { return lit_ == full(); }
    int count() const { return count_; }
    // The lit lamps as bits, lamp i at bit i (what a solver keys its states by).
    uint32_t litBits() const { return lit_; }

  private:
    uint32_t full() const { return count_ >= 32 ? ~0u : (1u << count_) - 1; }
    int count_;
    uint32_t lit_ = 0;
    uint32_t locked_ = 0;
};

// Where a field's pieces stand, in tiles from its controller (+x right, +y up), and what solving it gives.
struct LampFieldLayout {
    struct Offset {
        int dx, dy;
    };
    enum class Reward {
        Switch,  // a switch drops in; pressing it lowers the far gate while the camera goes to look
        Gate,    // the gate lowers 100 frames after success
        Box,     // a treasure box drops in
    };
    const char* type;               // the controller's type name in the map files
    std::span<const Offset> lamps;  // in creation order
    std::span<const Offset> gate;   // blue blocks, in creation order
    Reward reward;
    int record;            // the event switch that restores the solved field
    bool recordAtSuccess;  // the record is written when the field is solved (else by the reward)
    Offset rewardAt;       // where the switch or the box appears
};

// The three fields: "allbtncont", "allbtncont7000", "allbtncont2".
std::span<const LampFieldLayout> lampFieldLayouts();
// The layout of a controller type name; none for another name.
const LampFieldLayout* lampFieldLayout(const char* type);
