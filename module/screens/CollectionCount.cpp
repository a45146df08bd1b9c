// Counting the collection out of the progress state.
#include "screens/CollectionCount.h"

#include <algorithm>
#include <cstdlib>

#include "state/GameManager.h"
#include "state/SDData.h"

namespace {

bool readsOne(const std::string& v) {
    return std::atoi(v.c_str()) == 1;
}

// found / total as a share of 0..1; an empty container, or a save that claims more found than it holds,
// can neither divide by zero nor push the sum past its weight.
float share(int found, int total) {
    if (total <= 0) return 0;
    return std::clamp(float(found) / float(total), 0.0f, 1.0f);
}

}  // namespace

CollectionCount CollectionCount::of(const GameManager& gm) {
    CollectionCount c;
    c.dropTotal = int(gm.drops.size());
    c.dropsFound =
        int(std::count_if(gm.drops.begin(), gm.drops.end(), [](auto& kv) { return readsOne(kv.second); }));
    c.crystalTotal = int(gm.treasures.size());
    c.crystalsFound = int(std::count_if(gm.treasures.begin(), gm.treasures.end(), readsOne));
    c.allStars = int(gm.stars.size());
    c.statue = gm.checkEvSwitch(6) != 0 ? 1 : 0;
    for (int k = 1; k <= kFloors; ++k) {
        for (const std::string& key : SDData::getAreaStarNumbers(k)) {
            ++c.floorListed[k];
            if (gm.checkStar(key)) ++c.floorFound[k];
        }
    }
    return c;
}

float CollectionCount::percent() const {
    int starsFound = 0;
    for (int k = 1; k <= kFloors; ++k) starsFound += floorFound[k];
    float p = share(dropsFound, dropTotal) * 30 + share(crystalsFound, crystalTotal) * 10 +
              share(starsFound, allStars) * 55 + float(statue) * 5;
    return std::clamp(p, 0.0f, 100.0f);
}

int CollectionCount::floorPercent(int floor) const {
    if (floor < 1 || floor > kFloors || floorListed[floor] == 0) return -1;
    return floorFound[floor] * 100 / floorListed[floor];  // whole numbers: 7 of 10 is 70, never 69
}
