// Enemy factory: turns one entry of a map's "enemy" group into an enemy, by one table of type names.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

class Enemy;

class EnemyData {
  public:
    // The enemy of the entry's type, positioned and set up, or none for a type it does not know.
    static eng::Ptr<Enemy> getEnemy(const char* name, const char* param, eng::Vec2 position);
    // Every type name of the map files' "enemy" group that the factory builds.
    static std::vector<std::string> getNames();
};
