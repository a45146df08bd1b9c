// The host's entry points called from other threads while the main thread saves (run under ThreadSanitizer).
#include <thread>

#include "state_env.h"

using GameManagerThread = StateTest;

TEST_F(GameManagerThread, HostAnswersFromOtherThreadsDoNotRaceTheMainThreadsSaves) {
    GameManager* g = gm();
    // The two threads make 200 rounds each and the main loop 20, because its rounds write files.
    constexpr int kRounds = 200;
    std::thread review([g] {
        for (int i = 0; i < kRounds; ++i) g->setReviewStatus(i % 3);
    });
    std::thread answers([g] {
        for (int i = 0; i < kRounds; ++i) {
            g->takeReword();
            g->setRewordMovieError(i % 2);
            g->returnInstallParam(i % 2);
        }
    });
    for (int i = 0; i < kRounds / 10; ++i) {
        g->miniMap = i % 2;
        g->saveSettingData();
        g->setEvSwitch(1, i);
        g->saveGameData();
        g->saveStarBtn();
    }
    // Both threads use g, so they must have ended before the restart and before the final values
    // are compared.
    review.join();
    answers.join();

    g->setReviewStatus(1);
    // The last round has i = 199, and 199 % 2 is 1, so both values passed that way end at 1.
    EXPECT_EQ(g->rewordGranted.load(), 1);
    EXPECT_EQ(g->installParam.load(), 1);
    EXPECT_EQ(g->rewordMovieError.load(), 1);
    restart();
    EXPECT_EQ(gm()->reviewStatus.load(), 1000);
    // The main loop's last value is 200 / 10 - 1 = 19.
    EXPECT_EQ(gm()->checkEvSwitch(1), kRounds / 10 - 1);
}
