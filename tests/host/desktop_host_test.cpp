// Desktop host commands: what each title does in the window, what it answers, and what it refuses.
#include "host/desktop_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "host/host_settings.h"
#include "test_scene.h"

namespace fs = std::filesystem;

namespace {

struct DesktopHostTest : ::testing::Test {
    void SetUp() override {
        eng::resetEngine();
        eng::device().setQuiet(true);
        // The process id and test name keep tests running in parallel processes out of each
        // other's folder, which matters because it is wiped at both ends.
        dir = fs::temp_directory_path() / ("zarva-desktop-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Has to be filled in before make(), which hands the settings to the host; checkApp finds
        // this name and no other.
        settings.installedApps = {"example.installed.app"};
    }
    void TearDown() override {
        eng::resetEngine();
        fs::remove_all(dir);
    }
    // The spawn callback records the argument list and reports success, so no browser starts
    // during a test. With videoFails set, a reward video ends in an error instead of a card.
    host::DesktopHost& make(bool videoFails = false) {
        host_ = std::make_unique<host::DesktopHost>(testgame::entries(), overlay, settings, dir.string(),
                                                    videoFails, [this](const std::vector<std::string>& argv) {
                                                        spawned.push_back(argv);
                                                        return true;
                                                    });
        host_->attach();
        return *host_;
    }
    // Returns the answer lines in the order the host reports them. Callers compare the whole list,
    // so a surplus answer fails a test as much as a missing one.
    std::vector<std::string> deliver() {
        std::vector<std::string> lines;
        host_->deliverAnswers([&](const std::string& l) { lines.push_back(l); });
        return lines;
    }
    // Matches any part of a line, so an entry left by an earlier step of the same test can satisfy
    // it too.
    bool logged(const std::string& part) const {
        for (const auto& l : eng::device().recentLog()) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // Clicks one unit inside the button's lower corner. Layout and click must be given the same
    // window size, or the point may miss the button. A failed ASSERT leaves only this helper, and
    // the calling test runs on.
    void clickButton(size_t i) {
        const auto l = overlay.layout(640, 1136);
        ASSERT_LT(i, l.buttons.size());
        const auto& b = l.buttons[i];
        overlay.click({b.minX() + 1, b.minY() + 1}, 640, 1136);
    }

    fs::path dir;
    host::Overlay overlay;
    host::HostSettings settings;
    std::vector<std::vector<std::string>> spawned;
    // Declared last so that it is destroyed first: its spawn callback writes to spawned through
    // the fixture.
    std::unique_ptr<host::DesktopHost> host_;
};

}  // namespace

TEST_F(DesktopHostTest, AddressesOpenOnlyForHttpAndAlwaysAsOneArgument) {
    make();
    struct Case {
        const char* title;
        const char* message;
        const char* opened;  // nullptr: refused
    };
    const Case cases[] = {
        {"jumpUrl", "https://zarva-games.example/privacy", "https://zarva-games.example/privacy"},
        {"jumpUrl", "http://zarva-games.example/a?x=1;y=2", "http://zarva-games.example/a?x=1;y=2"},
        {"jumpUrl", "file:///etc/passwd", nullptr},
        {"jumpUrl", "javascript:alert(1)", nullptr},
        {"jumpUrl", "https://x; rm -rf ~", nullptr},
        {"jumpUrl", "", nullptr},
        {"morvale", "", "https://morvale-games.example/"},
        {"reviewPage", "", "https://morvale-games.example/zarva/review"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the count below belongs to this command alone.
        spawned.clear();
        eng::device().messageBox(c.title, c.message);
        if (c.opened) {
            ASSERT_EQ(spawned.size(), 1u) << c.message;
            // Comparing the full list shows that the address stays one element after the program
            // name, with its ';' and '?' intact.
            EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.opened}));
        } else {
            EXPECT_TRUE(spawned.empty()) << c.message;
            EXPECT_TRUE(logged(std::string("refused to open \"") + c.message + "\"")) << c.message;
        }
    }
    // Refused commands are counted as well: eight cases, eight entries.
    EXPECT_EQ(host_->sent().size(), std::size(cases));
    EXPECT_TRUE(logged("host: jumpUrl \"file:///etc/passwd\""));  // every command is logged
}

TEST_F(DesktopHostTest, AdsRewardsAndQuestionsAnswerBetweenFrames) {
    make();
    eng::device().messageBox("showRewordMovie", "");
    ASSERT_TRUE(overlay.active());
    // One step stands for one frame, and the card must be gone after kAdFrames of them.
    for (long i = 0; i < host::DesktopHost::kAdFrames; ++i) overlay.step();
    EXPECT_FALSE(overlay.active());
    EXPECT_EQ(testgame::answers().rewards, 0);  // not inside the frame that closed the card
    EXPECT_EQ(deliver(), std::vector<std::string>{"host reward"});
    EXPECT_EQ(testgame::answers().rewards, 1);

    // This ad runs as long as the reward one but owes the game nothing, so delivery stays empty.
    eng::device().messageBox("showIntersAd", "");
    for (long i = 0; i < host::DesktopHost::kAdFrames; ++i) overlay.step();
    EXPECT_TRUE(deliver().empty());

    eng::device().messageBox("review", "");
    // The answer is the button's index plus one: button 1 gives review 2, button 0 gives review 1.
    clickButton(1);  // not now
    EXPECT_EQ(deliver(), std::vector<std::string>{"host review 2"});
    EXPECT_EQ(testgame::answers().review, 2);
    eng::device().messageBox("review", "");
    clickButton(0);
    EXPECT_EQ(deliver(), std::vector<std::string>{"host review 1"});
    // The count covers the whole test, so it also shows that the ads and the declined review
    // opened nothing.
    EXPECT_EQ(spawned.size(), 1u);  // the store page opens for the review

    eng::device().messageBox("ExitAd", "");
    clickButton(1);  // stay
    EXPECT_TRUE(deliver().empty());
    eng::device().messageBox("ExitAd", "");
    clickButton(0);
    EXPECT_EQ(deliver(), std::vector<std::string>{"host exit"});
    EXPECT_TRUE(eng::engine().director().ended());
}

TEST_F(DesktopHostTest, FailingVideosReportTheErrorAndBannerFollowsCommands) {
    make(true);
    eng::device().messageBox("showRewordMovie", "");
    // No card appears on failure, but the error still waits for deliver() like any other answer.
    EXPECT_FALSE(overlay.active());
    EXPECT_EQ(deliver(), std::vector<std::string>{"host movie-error 1"});
    EXPECT_EQ(testgame::answers().movieError, 1);
    eng::device().messageBox("astaVisible", "");
    EXPECT_TRUE(overlay.banner());
    eng::device().messageBox("astaInVisible", "");
    EXPECT_FALSE(overlay.banner());
}

TEST_F(DesktopHostTest, CheckAppAnswersBeforeTheCallReturns) {
    make();
    // There is no deliver() here on purpose: the value is read straight after messageBox, so a
    // queued answer would fail.
    eng::device().messageBox("checkApp", "example.installed.app");
    EXPECT_EQ(testgame::answers().installed, 1);
    eng::device().messageBox("checkApp", "example.missing.app");
    EXPECT_EQ(testgame::answers().installed, 0);
}

TEST_F(DesktopHostTest, ShareCopiesPictureAndTextIntoShares) {
    make();
    const fs::path shot = dir / "screenshot.jpg";
    std::ofstream(shot, std::ios::binary) << "JPEGDATA";
    // The text begins after the first '@', and later ones belong to it: "@friend" must survive in
    // the copied line.
    eng::device().messageBox("screenShot", shot.string() + "@Found 3 exits! @friend #zarva");
    const fs::path copy = dir / "shares" / "share-1.jpg";
    ASSERT_TRUE(fs::exists(copy));
    std::ifstream text(dir / "shares" / "share-1.txt");
    std::string line;
    std::getline(text, line);
    EXPECT_EQ(line, "Found 3 exits! @friend #zarva");
    // Has to hold before front() is used on the next line.
    ASSERT_TRUE(overlay.active());
    EXPECT_NE(overlay.front()->text.find(copy.string()), std::string::npos);
    overlay.dismiss();
    // A second share does not overwrite the first; a missing picture is one log line and a card.
    eng::device().messageBox("screenShot", shot.string() + "@again");
    EXPECT_TRUE(fs::exists(dir / "shares" / "share-2.jpg"));
    // Closes this card so that the active overlay checked at the end can only come from the
    // missing picture.
    overlay.dismiss();
    eng::device().messageBox("screenShot", (dir / "gone.jpg").string() + "@text");
    EXPECT_TRUE(logged("could not copy"));
    EXPECT_TRUE(overlay.active());
}

TEST_F(DesktopHostTest, SettingsFileRoundTripsAndADamagedOneIsKeptAside) {
    const std::string path = host::HostSettings::fileIn(dir.string());
    host::HostSettings s;
    s.windowWidth = 480;
    s.windowHeight = 852;
    s.installedApps = {"a.b", "c.d"};
    ASSERT_TRUE(s.save(path));
    host::HostSettings back = host::HostSettings::load(path);
    EXPECT_EQ(back.windowWidth, 480);
    EXPECT_EQ(back.installedApps, s.installedApps);
    // Cuts the file off inside an unclosed key, so the loader cannot parse it.
    std::ofstream(path, std::ios::trunc) << "<plist><dict><key>x";
    host::HostSettings fresh = host::HostSettings::load(path);
    // Zero rather than 480: nothing of the earlier settings leaks into the fresh ones.
    EXPECT_EQ(fresh.windowWidth, 0);
    // The damaged file is moved, not copied, so a later save to the usual path cannot overwrite
    // it.
    EXPECT_TRUE(fs::exists(path + ".bad"));
    EXPECT_FALSE(fs::exists(path));
}
