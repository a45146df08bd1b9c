// Review counter rules at start and the host's review answer, as stored in the settings file.
#include "state_env.h"

using GameManagerReview = StateTest;

namespace {

// Gives -12345 when the file cannot be read or lacks the key. No case expects that number, so a
// missing value fails the comparison instead of passing as 0.
int storedInt(const std::string& file, const char* key) {
    auto r = eng::readPlist(file);
    const eng::PValue* v = r.ok() ? r->find(key) : nullptr;
    return v ? static_cast<int>(v->integer()) : -12345;
}

}  // namespace

TEST_F(GameManagerReview, StoredCounterIsReadWithTheDeclinedRuleAndTheOneTimeReset) {
    struct Case {
        const char* what;
        eng::PDict stored;
        int review, resetRev;
    };
    // RESETREV decides first: without it even a stored 1000 becomes 1, and the flag is then set.
    // With it, 999 turns into 5, while 1000 and 3 stay as they are.
    const Case cases[] = {
        {"declined comes back after five", {{"REVIEW", 999}, {"RESETREV", 1}}, 5, 1},
        {"reviewed stays", {{"REVIEW", 1000}, {"RESETREV", 1}}, 1000, 1},
        {"counting down stays", {{"REVIEW", 3}, {"RESETREV", 1}}, 3, 1},
        {"default", {{"RESETREV", 1}}, 1, 1},
        {"one-time reset", {{"REVIEW", 1000}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(eng::writePlist(path("settings.plist"), c.stored).ok());
        restart();
        EXPECT_EQ(gm()->reviewStatus.load(), c.review);
        EXPECT_EQ(gm()->resetRev.load(), c.resetRev);
        std::filesystem::remove(path("settings.plist"));
    }
}

TEST_F(GameManagerReview, HostAnswerIsStoredAtOnce) {
    // Answers 0 and 1 store 1000; the others tried here, including -1, store 999.
    const std::pair<int, int> cases[] = {{0, 1000}, {1, 1000}, {2, 999}, {5, 999}, {-1, 999}};
    for (auto [answer, stored] : cases) {
        SCOPED_TRACE(answer);
        gm()->setReviewStatus(answer);
        EXPECT_EQ(gm()->reviewStatus.load(), stored);
        // Read from the file with no save call in between.
        EXPECT_EQ(storedInt(path("settings.plist"), "REVIEW"), stored);
        EXPECT_EQ(storedInt(path("settings.plist"), "RESETREV"), 1);
    }
}
