// Scene: the root of a node tree the director runs.
#pragma once

#include "engine/node.h"

namespace eng {

class Scene : public Node {
  public:
    Scene();  // the window size, anchor (0,0)
    static Ptr<Scene> create() { return make<Scene>(); }
    const char* className() const override { return "Scene"; }
};

}  // namespace eng
