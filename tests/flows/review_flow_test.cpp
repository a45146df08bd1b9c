// The review prompt through the real game: asked on entering the game once the count is down, the host's
// answer kept in the settings file for the next run.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/plist.h"
#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "state/GameManager.h"

using flows::ScriptRun;

namespace {

// A saved game with the opening seen and the first ticket held; the review counter at `review`.
void saveWithReview(const ScriptRun& run, int review) {
    flows::withSave(run, [&](GameManager& g) {
        g.setEvSwitch(0, 1);
        g.setTicket(0);
        g.saveGameData();
        g.reviewStatus = review;
        g.saveSettingData();
    });
}

int storedReview(const ScriptRun& run) {
    auto r = eng::readPlist((run.dataDir() / "settings.plist").string());
    const eng::PValue* v = r.ok() ? r->find("REVIEW") : nullptr;
    return v ? static_cast<int>(v->integer()) : -1;
}

}  // namespace

TEST(ReviewFlow, EnteringTheGameAsksOnceAndTheAnswerIsKept) {
    struct Case {
        const char* lang;
        int review;  // stored before the run
        bool asked;  // "review" sent on entering the game
        int answer;  // the host's answer, when asked
        int stored;  // "REVIEW" after the run
    };
    const Case cases[] = {
        {"ja", 0, true, 1, 1000},  // reviewed
        {"ja", 0, true, 2, 999},   // declined: back to five at the next start
        {"en", 0, false, 0, 0},    // asked only in Japanese
        {"ja", 2, false, 0, 1},    // one chance fewer to wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lang << " " << c.review);
        ScriptRun run;
        saveWithReview(run, c.review);
        std::string script = "frames 120\n" + flows::kTapStart + "frames 10\n";
        if (c.asked)
            script += "expect host[0].title == review\nhost review " + std::to_string(c.answer) + "\n";
        script += "frames 130\nexpect scene == GameSceneLayer\ndump d.json\n";
        ASSERT_EQ(run.run(script, {"--lang", c.lang}), 0) << run.err();
        const host::Json d = run.dump("d.json");
        const auto& sent = d.find("host")->items();
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                [](const host::Json& h) { return h.find("title")->asString() == "review"; }),
                  c.asked ? 1 : 0);
        EXPECT_EQ(storedReview(run), c.stored);
    }
}
