// Map object base: the fields the scene and the player read, and the nine hooks every map object answers.
#pragma once

#include <optional>
#include <string>

#include "engine/geometry.h"
#include "engine/sprite.h"

class Player;

class SDObject : public eng::Sprite {
  public:
    // The nine hooks, in this order.
    // Base set-up: clears the flags, remembers the player and joins the scene's `objects`.
    virtual void initSDObject();
    // 0 walk-over, 1 solid, 2 pushable; other values are walked through by the player.
    virtual int isCollisionFlg();
    // What a pushed block meets on this object's cell: non-zero stops it.
    virtual int isCollisionFlgForBlock();
    virtual void loop();
    // The player ran into the object (solid, or pushable but refusing to move).
    virtual void knock();
    // The player finished a move on the object.
    virtual void stamp();
    // The event message this object opened was closed; the default takes the object away.
    virtual void evMesFin();
    // Shows the object only near the player (320 points either way on both axes, bounds included).
    virtual void checkVisible();
    // True when the object has started moving one cell in the player's `moveDirection`.
    virtual bool isCanPushMove();

    // The collision box in the tile map's space; a tall object collides only on its lowest 32 points.
    eng::Rect boundingBoxSD() const;
    // Off the tile map and out of `objects`; the last object takes the freed slot.
    void removeSDObject();
    // Out of `objects` only (the last object takes the freed slot); the node stays where it is drawn.
    void leaveObjects();
    // Story-only objects call this: in free mode they are not placed.
    void setAdvOnlyFlg();
    // Drop-in effect of an object that has just appeared.
    void fallEfectObject();

    const char* className() const override { return "SDObject"; }

    int scratch1 = 0;          // free for the subclass (counters, states)
    int scratch2 = 0;          // free for the subclass (often a done flag)
    int neverCull = 0;         // 1: checkVisible leaves the visibility alone
    int collisionFlg = 0;      // read through isCollisionFlg
    int doNotPlace = 0;        // 1: used up or story-only; the scene does not place it
    int drawLayerFlg = 0;      // z-order in the tile map: 1 -> 14, 0 -> 11, else 10
    int tallFlg = 0;           // taller than a cell: lifted onto its cell, collides on its lowest 32 points
    Player* player = nullptr;  // the scene's player; the tile map owns it
};

// Collectible objects: picked up with a two-line message.
class SDItem : public SDObject {
  public:
    void initSDObject() override;
    // The pick-up: the player faces front, the item rises over the head and the message opens.
    void stamp() override;
    const char* className() const override { return "SDItem"; }

    std::optional<std::string> firstMessage;   // first message line; none until a subclass sets it
    std::optional<std::string> secondMessage;  // second message line (second page), or none
};
