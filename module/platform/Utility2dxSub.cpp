// Installed-app test: the host's answer arrives inside the message-box call.
#include "platform/Utility2dxSub.h"

#include "engine/engine.h"
#include "platform/GameAssert.h"
#include "state/GameManager.h"

namespace {
constexpr int kNoAnswer = 999;
}

bool Utility2dxSub::checkInstalled(const std::string& appId) {
    GameManager* gm = GameManager::sharedManager();
    // The reset has to come before the question: an answer left from an earlier app would
    // otherwise be read as the answer for this one.
    gm->installParam = kNoAnswer;
    eng::device().messageBox("checkApp", appId);
    const int answer = gm->installParam;
    if (answer == 1) return true;
    if (answer != 0) gameAssertLog("abababababababa");
    return false;
}
