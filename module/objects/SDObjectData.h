// Object factory: turns one entry of a map's "object" group into a map object.
#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"

class SDObject;

class SDObjectData {
  public:
    // The object of the entry's type, positioned and set up, or none (decorations, unknown types).
    static eng::Ptr<SDObject> getSDObject(const char* name, const char* param, eng::Vec2 position);
};
