// The game's overlays through the real game: the map-name banner, the gate bar, the minimap, the hint offer
// and its video, the hint's two-page window, the share screenshot, a failed video's alert.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/image.h"
#include "flows/game_save.h"
#include "flows/runner_util.h"
#include "state/GameManager.h"
#include "state/SDData.h"

using flows::has;
using flows::ScriptRun;
using flows::strings;

namespace {

// Centres in design points, from the layout and the sheet's picture sizes.
constexpr const char* kHintBtn = "tap 259 99\n";
constexpr const char* kShareBtn = "tap 291 156\n";
constexpr const char* kYes = "tap 90 256\n";
constexpr const char* kNo = "tap 230 256\n";
// Used to turn the hint window's first page and then to close it; it lies on neither button of the
// offer.
constexpr const char* kAnywhere = "tap 160 300\n";

// Handed to the runs as `--resources` by the hint, failed-video and share tests; the banner and
// gate tests run without it.
const std::string kFixtures = std::string(ZARVA_TEST_DIR) + "/module/game/fixtures";

// A saved game at `mapNumber` with the opening seen and the hint button earned.
void saveAt(const ScriptRun& run, const std::string& mapNumber) {
    flows::withSave(run, [&](GameManager& g) {
        g.setEvSwitch(0, 1);
        g.setEvSwitch(12, 1);
        // The number joins a four-digit map code and a two-digit entry: 200204 is map 2002, entry
        // 4. It is set before saveGameData so that the written save holds it.
        g.gateway = mapNumber;
        g.saveGameData();
    });
}

// Titles of the host calls in the dump, in the dump's order. Every entry must have a `title`,
// since the result of find is dereferenced unchecked.
std::vector<std::string> titles(const host::Json& dump) {
    std::vector<std::string> out;
    for (const host::Json& c : dump.find("host")->items()) out.push_back(c.find("title")->asString());
    return out;
}

}  // namespace

TEST(OverlayFlow, TheMapNameBannerNamesThePlaceInBothLanguagesAndLeaves) {
    for (const char* lang : {"ja", "en"}) {
        SCOPED_TRACE(lang);
        ScriptRun run;
        saveAt(run, "300050");
        // The first dump comes 130 frames after the start tap, while the banner shows; the second
        // comes 200 frames later, when it must be gone.
        const std::string script = std::string("frames 120\n") + flows::kTapStart +
                                   "frames 130\nexpect scene == GameSceneLayer\ndump on.json\n" +
                                   "frames 200\ndump off.json\n";
        ASSERT_EQ(run.run(script, {"--lang", lang}), 0) << run.err();
        // The expected names are looked up by the test itself, so the device here must have the
        // language the run got through `--lang`.
        eng::device().setLanguage(lang);
        const std::string area = SDData::getAreaName("300050"), name = SDData::getMapName("300050");
        // With an empty name the absence check on the second dump would prove nothing.
        ASSERT_FALSE(name.empty());
        const auto on = strings(run.dump("on.json"), "texts"), off = strings(run.dump("off.json"), "texts");
        EXPECT_TRUE(has(on, area) && has(on, name)) << area << " / " << name;
        EXPECT_FALSE(has(off, name));
        EXPECT_TRUE(has(strings(run.dump("on.json"), "layers"), "MiniMapLayer"));
    }
}

TEST(OverlayFlow, TheBarNamesTheGateWhileThePlayerStandsInItsArea) {
    for (const char* lang : {"ja", "en"}) {
        SCOPED_TRACE(lang);
        ScriptRun run;
        saveAt(run, "100096");  // one cell below the gate's message area
        // Up is held for 10 frames to enter the area and down for 10 to leave it. The message
        // state must be 2 inside and back at 0 outside, and the dump is taken between the two.
        const std::string script = std::string("frames 120\n") + flows::kTapStart +
                                   "frames 130\nkey up on\nframes 10\nkey up off\nframes 30\n"
                                   "expect game.messageState == 2\ndump in.json\n"
                                   "key down on\nframes 10\nkey down off\nframes 40\n"
                                   "expect game.messageState == 0\n";
        ASSERT_EQ(run.run(script, {"--lang", lang}), 0) << run.err();
        eng::device().setLanguage(lang);
        const std::string gate = SDData::getGateName("100096");
        ASSERT_FALSE(gate.empty());
        EXPECT_TRUE(has(strings(run.dump("in.json"), "texts"), gate)) << gate;
    }
}

TEST(OverlayFlow, AWatchedVideoGivesTheHintInATwoPageWindow) {
    ScriptRun run;
    saveAt(run, "990001");
    // Yes only asks the host for the video; the hint waits for `host reward`, which the script
    // sends itself. The dump between the two shows that the offer closes before any reward
    // arrives.
    const std::string script = std::string("frames 120\n") + flows::kTapStart + "frames 130\n" +
                               "expect scene == GameSceneLayer\n" + kHintBtn + "dump offer.json\n" + kYes +
                               "expect host ~ showRewordMovie\n"
                               "dump yes.json\n"
                               "host reward\nframes 2\ndump first.json\nframes 30\n" +
                               kAnywhere + "frames 62\ndump second.json\n" + kAnywhere +
                               "frames 32\ndump closed.json\n";
    // Japanese is fixed because the expected texts below are literals in that language.
    ASSERT_EQ(run.run(script, {"--lang", "ja", "--resources", kFixtures}), 0) << run.err();

    const host::Json offer = run.dump("offer.json");
    EXPECT_TRUE(has(strings(offer, "layers"), "HintMessageLayer"));
    EXPECT_TRUE(has(strings(offer, "texts"), "広告を見てヒントを得ますか？"));
    EXPECT_FALSE(has(strings(run.dump("yes.json"), "layers"), "HintMessageLayer"));
    const host::Json first = run.dump("first.json");
    EXPECT_TRUE(has(strings(first, "layers"), "EventMesLayer"));
    EXPECT_TRUE(has(strings(first, "texts"), "ここがザルヴァ駅・・・"));
    EXPECT_TRUE(has(strings(run.dump("second.json"), "texts"), "色々歩き回ってみよう"));
    EXPECT_FALSE(has(strings(run.dump("closed.json"), "layers"), "EventMesLayer"));
}

TEST(OverlayFlow, NoClosesTheOfferAndAFailedVideoIsReportedByAlert) {
    ScriptRun run;
    saveAt(run, "990001");
    // The error is sent after No, with no video requested, so the alert must come from the error
    // message alone.
    const std::string script = std::string("frames 120\n") + flows::kTapStart + "frames 130\n" + kHintBtn +
                               kNo + "host movie-error 1\nframes 2\ndump d.json\n";
    ASSERT_EQ(run.run(script, {"--lang", "ja", "--resources", kFixtures}), 0) << run.err();
    const host::Json d = run.dump("d.json");
    EXPECT_FALSE(has(strings(d, "layers"), "HintMessageLayer"));
    const auto sent = titles(d);
    EXPECT_FALSE(has(sent, "showRewordMovie"));
    ASSERT_TRUE(has(sent, "alert"));
    // Reads the last host call, so the alert must be the latest one sent; its message need only
    // contain this text.
    EXPECT_NE(d.find("host")->items().back().find("message")->asString().find("動画の取得に失敗しました"),
              std::string::npos);
}

TEST(OverlayFlow, ShareSavesTheScreenAndHandsPathAndTextToTheHost) {
    ScriptRun run;
    saveAt(run, "990001");
    const std::string script =
        std::string("frames 120\n") + flows::kTapStart + "frames 130\n" + kShareBtn + "dump d.json\n";
    ASSERT_EQ(run.run(script, {"--resources", kFixtures}), 0) << run.err();
    const host::Json d = run.dump("d.json");
    // Must hold before the next line, which takes the last host call as the screenshot's.
    ASSERT_TRUE(has(titles(d), "screenShot"));
    const std::string message = d.find("host")->items().back().find("message")->asString();
    const std::string picture = (run.dataDir() / "screenshot.jpg").string();
    // rfind from position 0 tests for a prefix: the message is the picture's path, an `@`, then
    // the share text, of which only the start is checked.
    EXPECT_EQ(message.rfind(picture + "@[ZarvaDungeon]", 0), 0u) << message;
    // Decoding the file from disk shows that a real picture was written, not just that its path
    // was sent.
    auto img = eng::loadImage(picture);
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img->width, 640);
    EXPECT_EQ(img->height, 1136);
}
