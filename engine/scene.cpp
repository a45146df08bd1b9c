// Scene: a root node as large as the window.
#include "engine/scene.h"

#include "engine/director.h"
#include "engine/engine.h"

namespace eng {

Scene::Scene() {
    setContentSize(engine().director().winSize());
}

}  // namespace eng
