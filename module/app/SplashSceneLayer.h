// The splash screen shown for one second before the title.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

class SplashSceneLayer : public eng::Layer {
  public:
    static eng::Ptr<eng::Scene> scene();
    void toTitle();
    const char* className() const override { return "SplashSceneLayer"; }

  private:
    void initSplash();
};
