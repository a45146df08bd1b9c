// Terrain: posts and debris that block the way, the post that breaks, spikes the boots let the player
// cross, spear traps, the ticking sound of the spike traps and the block lowered once the story is over.
#pragma once

#include "objects/SDObject.h"

// Story-only posts and debris, solid.
class Pole3 : public SDObject {
  public:
    void initSDObject() override;
    const char* className() const override { return "Pole3"; }
};

class IcePale : public SDObject {
  public:
    void initSDObject() override;
    const char* className() const override { return "IcePale"; }
};

class Debri : public SDObject {
  public:
    void initSDObject() override;
    const char* className() const override { return "Debri"; }
};

// Stands only while ticket slot 2 is held.
class Debri_Red : public SDObject {
  public:
    void initSDObject() override;
    const char* className() const override { return "Debri_Red"; }
};

// Stands only once event switch 50 is set.
class Debri_Three : public SDObject {
  public:
    void initSDObject() override;
    const char* className() const override { return "Debri_Three"; }
};

// The spear already thrust: pushable in name, it refuses every push and so blocks.
class Lanced : public SDObject {
  public:
    void initSDObject() override;
    const char* className() const override { return "Lanced"; }
};

// Breaks on the first walk into it, except in free mode.
class BreakPale : public SDObject {
  public:
    void initSDObject() override;
    void knock() override;
    const char* className() const override { return "BreakPale"; }
};

// Thrusts its spear the first time it is walked into; solid for good.
class Lance : public SDObject {
  public:
    void initSDObject() override;
    void knock() override;
    const char* className() const override { return "Lance"; }

    int triggered = 0;  // 1 once the spear was thrust
};

// Spikes: walk-over with the boots (decided on entry), never for a pushed block.
class Toge : public SDObject {
  public:
    void initSDObject() override;
    int isCollisionFlgForBlock() override { return 1; }
    const char* className() const override { return "Toge"; }
};

// Spikes that open the moment the boots are held, for blocks too.
class Toge1001 : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;
    const char* className() const override { return "Toge1001"; }
};

// The spike traps' tick, once a second until they are switched off.
class HariSound : public SDObject {
  public:
    void initSDObject() override;
    void loop() override;
    void checkVisible() override {}
    const char* className() const override { return "HariSound"; }

    int frameCount = 0;  // 0..59
};

// A blue block raised until the statue is taken, lowered and walk-over from then on.
class ClearBlock : public SDObject {
  public:
    void initSDObject() override;
    const char* className() const override { return "ClearBlock"; }
};
