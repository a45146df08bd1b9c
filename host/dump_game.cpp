// The dump's "game" section: the running game scene, its camera and map, the player, objects and enemies.
//
// null unless the dump's scene is a game scene (a scene being left for the warp or the title is not);
// otherwise
//   waitCount, pressedKey, touchLock, viewAdjustStopped, messageState   the scene's fields
//   map      {code, cols, rows, width, height}   map code and size (cells and points)
//   camera   {x, y}                              the tile map's position in the map view
//   player   {x, y, direction, moveDirection, moveState, waitCount, stepFrames, fakeKeyMode, frame}
//   objects  [{class, x, y, visible, collision, frame}] in array order; collision is isCollisionFlg()
//   enemies  [{class, x, y, visible, collision, frame}] in array order; collision is 1 while the enemy can
//            still act on contact (state 0), else 0
//   miniMap  {shown, cols, rows, marker {x, y}}   the minimap over the map view: shown while it and its map
//            copy are visible, the copy's size in cells, the player's marker in map points; null without one
//   worldMap {stage, areas, current}   the world map window while it is open (else null): its stage (0 the
//            mini map, 1 the station), the area layers drawn (entered areas), the one drawn at full strength
#include "enemies/Enemy.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "game/GameSceneLayer.h"
#include "game/MiniMapLayer.h"
#include "game/Player.h"
#include "host/dump.h"
#include "objects/SDObject.h"
#include "screens/WorldMapLayer.h"
#include "state/GameManager.h"
#include "state/MapNoCutter.h"

namespace host {

namespace {

Json entry(const eng::Sprite& n, int collision) {
    Json j = Json::object();
    j.set("class", n.className());
    j.set("x", double(n.position().x));
    j.set("y", double(n.position().y));
    j.set("visible", n.isVisible());
    j.set("collision", collision);
    j.set("frame", n.frame() ? n.frame()->name : std::string());
    return j;
}

Json miniMap(const MiniMapLayer* m) {
    if (!m || !m->mapCopy) return nullptr;
    Json j = Json::object();
    j.set("shown", m->isVisible() && m->mapCopy->isVisible());
    j.set("cols", m->mapCopy->cols());
    j.set("rows", m->mapCopy->rows());
    Json marker = Json::object();
    marker.set("x", m->marker ? double(m->marker->position().x) : 0.0);
    marker.set("y", m->marker ? double(m->marker->position().y) : 0.0);
    j.set("marker", marker);
    return j;
}

Json worldMap(const GameSceneLayer& s) {
    const WorldMapLayer* w = nullptr;
    for (const auto& c : s.children())
        if (auto* found = dynamic_cast<const WorldMapLayer*>(c.get())) w = found;
    if (!w) return nullptr;
    Json j = Json::object();
    j.set("stage", w->stage);
    Json areas = Json::array();
    Json current = nullptr;
    for (const WorldMapLayer::Area& a : WorldMapLayer::areas()) {
        const eng::TileLayer* layer = w->worldMap ? w->worldMap->layer(a.layer) : nullptr;
        if (!layer || layer->opacity() == 0) continue;
        areas.push(a.layer);
        if (layer->opacity() == 255) current = a.layer;
    }
    j.set("areas", areas);
    j.set("current", current);
    return j;
}

}  // namespace

Json dumpGame() {
    GameManager* g = GameManager::sharedManager();
    GameSceneLayer* s = g->gameScene;
    if (!s || !s->tileMap || !s->player) return nullptr;
    // The same scene the dump names: during a fade the incoming one, and the map number is already its.
    const eng::Scene* running = eng::engine().director().runningScene();
    if (!running || running->children().empty() || running->children().front().get() != s) return nullptr;
    Json j = Json::object();
    j.set("waitCount", s->waitCount);
    j.set("pressedKey", s->pressedKey);
    j.set("touchLock", s->touchLock);
    j.set("viewAdjustStopped", s->viewAdjustStopped);
    j.set("messageState", s->messageState);

    const eng::Size size = s->mapSize();
    Json map = Json::object();
    map.set("code", MapNoCutter::getMapNo(g->gateway));
    map.set("cols", s->tileMap->cols());
    map.set("rows", s->tileMap->rows());
    map.set("width", double(size.width));
    map.set("height", double(size.height));
    j.set("map", map);

    Json camera = Json::object();
    camera.set("x", double(s->tileMap->position().x));
    camera.set("y", double(s->tileMap->position().y));
    j.set("camera", camera);

    const Player& p = *s->player;
    Json player = Json::object();
    player.set("x", double(p.position().x));
    player.set("y", double(p.position().y));
    player.set("direction", p.direction);
    player.set("moveDirection", p.moveDirection);
    player.set("moveState", p.moveState);
    player.set("waitCount", p.waitCount);
    player.set("stepFrames", p.stepFrames);
    player.set("fakeKeyMode", p.fakeKeyMode);
    player.set("frame", p.frame() ? p.frame()->name : std::string());
    j.set("player", player);

    Json objects = Json::array();
    for (const auto& o : s->objects) objects.push(entry(*o, o->isCollisionFlg()));
    j.set("objects", objects);
    Json enemies = Json::array();
    for (const auto& e : s->enemies) enemies.push(entry(*e, e->state == 0 ? 1 : 0));
    j.set("enemies", enemies);
    j.set("miniMap", miniMap(s->miniMapLayer));
    j.set("worldMap", worldMap(*s));
    return j;
}

}  // namespace host
