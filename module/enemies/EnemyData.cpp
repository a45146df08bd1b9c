// Enemy factory: the table of the type names a map's "enemy" group may use.
#include "enemies/EnemyData.h"

#include <cstring>

#include "enemies/Ghost.h"
#include "enemies/Hari.h"
#include "enemies/RogueGhost.h"
#include "enemies/Sraim.h"
#include "engine/device.h"
#include "objects/SDObjectData.h"
#include "platform/GameAssert.h"

namespace {

struct Entry {
    const char* param;
    eng::Vec2 position;
};

template <class T>
eng::Ptr<Enemy> standard(const Entry& e) {
    auto enemy = eng::make<T>();
    enemy->setPosition(e.position);
    enemy->initEnemy();
    return enemy;
}

// The trap starts its cycle at the frame "param" names.
eng::Ptr<Enemy> hari(const Entry& e) {
    auto trap = eng::make<Hari>();
    trap->setPosition(e.position);
    trap->Enemy::initEnemy();
    trap->setFrameName("hari0.png");
    trap->phase = SDObjectData::paramNumber(e.param);
    trap->out = 0;
    return trap;
}

struct Row {
    const char* name;  // type name as in the map files
    eng::Ptr<Enemy> (*make)(const Entry& e);
};

constexpr Row kEnemies[] = {
    {"g_sraim", standard<Sraim_Green>},
    {"r_sraim", standard<Sraim_Red>},
    {"b_sraim", standard<Sraim_Black>},
    {"ghost", standard<Ghost>},  // standing still
    {"hari", hari},
    {"rogueGhost", standard<RogueGhost>},
    {"rogueGhostRev", standard<RogueGhostRev>},
};

}  // namespace

eng::Ptr<Enemy> EnemyData::getEnemy(const char* name, const char* param, eng::Vec2 position) {
    for (const Row& row : kEnemies)
        if (name && std::strcmp(row.name, name) == 0) return row.make(Entry{param ? param : "", position});
    eng::logf("%s", name ? name : "");
    gameAssertLog("NOTHING ENEMY");
    return nullptr;
}

std::vector<std::string> EnemyData::getNames() {
    std::vector<std::string> names;
    for (const Row& row : kEnemies) names.push_back(row.name);
    return names;
}
