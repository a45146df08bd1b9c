// Lamp-button fields: the toggling rules and the layout table of the placed fields.
#include "objects/LampField.h"

#include <cstring>

bool LampField::press(int i) {
    if (i < 0 || i >= count_ || locked(i)) return false;
    lit_ ^= 1u << i;
    return true;
}

void LampField::lock(int i) {
    if (i >= 0 && i < count_) locked_ |= 1u << i;
}

void LampField::lockAll() {
    locked_ = full();
}

namespace {

using Offset = LampFieldLayout::Offset;
using Reward = LampFieldLayout::Reward;

// B2 west: two rows of three below the controller; the far gate stands 28 tiles east.
constexpr Offset kLamps5000[] = {{0, -8}, {0, -9}, {1, -8}, {1, -9}, {2, -8}, {2, -9}};
constexpr Offset kGate5000[] = {{28, -5}, {28, -6}, {28, -8}, {28, -9}};
// B4: a block of seven; the gate closes the way five tiles east.
constexpr Offset kLamps7000[] = {{0, -1}, {1, 0}, {1, -1}, {1, -2}, {2, 0}, {2, -1}, {2, -2}};
constexpr Offset kGate7000[] = {{5, 2}, {5, 1}, {5, 0}, {5, -1}, {5, -2}};
// The shaft: a corner of six; the box stands four tiles west.
constexpr Offset kLamps5002[] = {{0, -1}, {0, -2}, {0, -3}, {-1, -1}, {-1, -2}, {-2, -1}};

constexpr LampFieldLayout kLayouts[] = {
    {"allbtncont", kLamps5000, kGate5000, Reward::Switch, 34, false, {1, -5}},
    {"allbtncont7000", kLamps7000, kGate7000, Reward::Gate, 49, true, {0, 0}},
    {"allbtncont2", kLamps5002, {}, Reward::Box, 35, false, {-4, -2}},
};

}  // namespace

std::span<const LampFieldLayout> lampFieldLayouts() {
    return kLayouts;
}

const LampFieldLayout* lampFieldLayout(const char* type) {
    for (const LampFieldLayout& l : kLayouts)
        if (type && std::strcmp(l.type, type) == 0) return &l;
    return nullptr;
}
