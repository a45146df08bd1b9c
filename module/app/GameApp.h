// The application object: launch set-up (display, resource folders, sprite sheet, sounds) and the lifecycle.
#pragma once

#include "engine/app.h"

class GameApp : public eng::AppDelegate {
  public:
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
    // Saves what was played, as a map entry does.
    void onEnd() override;
    static void preLoadAudios();
};
