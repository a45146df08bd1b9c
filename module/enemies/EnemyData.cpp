// Enemy factory. No enemy kind is registered yet: every entry is skipped until the kinds arrive.
#include "enemies/EnemyData.h"

#include "enemies/Enemy.h"

eng::Ptr<Enemy> EnemyData::getEnemy(const char* /*name*/, const char* /*param*/, eng::Vec2 /*position*/) {
    return nullptr;
}
