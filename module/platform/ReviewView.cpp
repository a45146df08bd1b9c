// Review counter rules; the settings lock keeps each change and its save apart from the host's answer.
#include "platform/ReviewView.h"

#include "engine/engine.h"
#include "state/GameManager.h"
#include "state/Utility2dx.h"

namespace {

constexpr int kAsked = 999;      // prompt shown or declined: not again this run
constexpr int kReviewed = 1000;  // never again

bool settled(int status) {
    return status == kAsked || status == kReviewed;
}

// Sets the counter and saves, unless it is already settled.
void setUnlessSettled(int value) {
    eng::settings().locked([&] {
        GameManager* gm = GameManager::sharedManager();
        if (settled(gm->reviewStatus)) return;
        gm->reviewStatus = value;
        gm->saveSettingData();
    });
}

}  // namespace

void ReviewView::showReviewAlert(int) {
    const bool ask = eng::settings().locked([] {
        GameManager* gm = GameManager::sharedManager();
        const int status = gm->reviewStatus;
        if (settled(status)) return false;
        if (status > 0) {
            gm->reviewStatus = status - 1;
            gm->saveSettingData();
            return false;
        }
        if (!Utility2dx::isJpn()) return false;
        // Marked before asking, so a host that answers inside the call keeps its answer; the answer saves.
        gm->reviewStatus = kAsked;
        return true;
    });
    if (ask) eng::device().messageBox("review", "");
}

void ReviewView::countZero() {
    setUnlessSettled(0);
}
void ReviewView::reviewed() {
    setUnlessSettled(kReviewed);
}
