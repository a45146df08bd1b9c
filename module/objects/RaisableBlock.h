// Raisable blocks, red and blue: solid while raised, walked and pushed over while lowered. Floor switches and
// every puzzle controller open their ways with them.
#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"
#include "objects/SDObject.h"

// What red and blue blocks share; only their pictures differ.
class RaisableBlock : public SDObject {
  public:
    // The three pictures of a colour: raised, half way, lowered.
    struct Images {
        const char* raised;
        const char* between;
        const char* lowered;
    };

    // Base set-up, raised (solid), showing the raised picture.
    void initSDObject() override;
    // Lower: walk-over at once, then the two-frame sinking picture.
    void onBlock();
    // Raise: solid at once, then the two-frame rising picture.
    void offBlock();
    bool isRaised() const { return collisionFlg == 1; }

    static constexpr int kZ = 11;               // blocks stand on the tile map at z-order 11
    static constexpr float kFrameTime = 0.05f;  // seconds a picture of the sinking or rising shows

  protected:
    virtual const Images& images() const = 0;

  private:
    void animateTo(const char* between, const char* last);
};

class RedBlock : public RaisableBlock {
  public:
    const char* className() const override { return "RedBlock"; }

  protected:
    const Images& images() const override;
};

class BlueBlock : public RaisableBlock {
  public:
    const char* className() const override { return "BlueBlock"; }

  protected:
    const Images& images() const override;
};

// A new raised block of colour T, set up, at `position` on the running scene's tile map (z-order 11).
template <class T>
eng::Ptr<T> makeRaisableBlock(eng::Vec2 position);

extern template eng::Ptr<RedBlock> makeRaisableBlock<RedBlock>(eng::Vec2);
extern template eng::Ptr<BlueBlock> makeRaisableBlock<BlueBlock>(eng::Vec2);
