// Title screen: start into the opening or the game, data reset, the free-mode question, share text, back key.
#include "engine/audio.h"
#include "game/GameSceneLayer.h"
#include "module/scene_env.h"
#include "platform/MakerServer.h"
#include "screens/StartSceneLayer.h"
#include "screens/TitleDialogs.h"
#include "screens/TitleSceneLayer.h"
#include "ui/SpriteBtn.h"

namespace {

// Fixture for the title, opening and ending tests. SetUp registers the pictures the screens ask
// for and selects English; showTitle puts the title on screen, button() finds a control by its
// picture, and the tests then tap and let game time run to see which scene or dialog follows.
class TitleTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // These pictures are registered both under the plain name and with the "E_" prefix,
        // because button() accepts either and the English dialogs are searched for "E_btn_yes.png"
        // and "E_btn_no.png".
        for (const char* name : {"mbtn_start.png", "mbtn_free.png", "mbtn_Morvale.png", "reviewBtn.png",
                                 "btn_yes.png", "btn_no.png"}) {
            addPicture(name);
            addPicture(std::string("E_") + name);
        }
        addPictures({"bg.png", "titlelogo.png", "button4.png", "button2.png", "deleteBtn.png", "priBtn.png"});
        eng::device().setLanguage("en");
    }
    // Replaces whatever scene was running and lets one frame pass, so that callers search a title
    // that has been through a frame. Tests also call it a second time to see how a newly built
    // title reacts to changed progress.
    void showTitle() {
        director().runScene(TitleSceneLayer::scene());
        frames(1);
    }
    // Matches the plain or the "E_" picture, so a test names the button the same way in both
    // cases.
    SpriteBtn* button(const std::string& picture) {
        return find<SpriteBtn>(running(), [&](SpriteBtn* b) {
            return b->normalImage == picture || b->normalImage == "E_" + picture;
        });
    }
    // Taps through a story scene once its first sentence is in: `taps` taps, each after the fades settle.
    void tapStory(int taps) {
        for (int i = 0; i < taps; ++i) {
            // A tap during the first fade-in is ignored, so 1.1 seconds pass before it; the 2.1
            // seconds after it cover the fade that the tap starts. One round therefore takes 3.2
            // seconds of game time.
            seconds(1.1f);
            tapAt({160, 300});
            seconds(2.1f);
        }
    }
    static std::string labelText(eng::Node* root, int tag) {
        auto* l = dynamic_cast<eng::Label*>(root->childByTag(tag));
        return l ? l->string() : "<none>";
    }
};

}  // namespace

TEST_F(TitleTest, AFreshSaveStartsWithTheOpeningAndAfterItStartGoesStraightIntoTheGame) {
    showTitle();
    tap(button("mbtn_start.png"));
    seconds(2.1f);
    ASSERT_EQ(screen(), "StartSceneLayer");

    tapStory(2);  // sentences two and three of the English opening
    // Two of the three taps are spent and the last sentence is showing, so neither the scene nor
    // switch 0 may have changed yet.
    EXPECT_EQ(screen(), "StartSceneLayer");
    EXPECT_EQ(gm()->checkEvSwitch(0), 0) << "set only by the last tap";
    tapStory(1);
    seconds(1.0f);
    EXPECT_EQ(screen(), "GameSceneLayer");
    EXPECT_EQ(gm()->checkEvSwitch(0), 1);
    gm()->saveGameData();  // what the game scene does on entry

    showTitle();
    // Switch 0 is now 1, so the same button skips the opening.
    tap(button("mbtn_start.png"));
    seconds(2.1f);
    EXPECT_EQ(screen(), "GameSceneLayer");
}

TEST_F(TitleTest, TheOpeningNeedsOneTapPerSentenceAndIgnoresTapsDuringAFade) {
    // The number is the count of taps that leaves the scene. The first sentence is shown without a
    // tap, so taps - 1 sentences wait at the start: 2 in English, 6 in Japanese.
    const std::pair<const char*, int> cases[] = {{"en", 3}, {"ja", 7}};
    for (auto [lang, taps] : cases) {
        SCOPED_TRACE(lang);
        eng::device().setLanguage(lang);
        director().runScene(StartSceneLayer::scene());
        frames(1);
        auto* story = find<StartSceneLayer>(running());
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->waitingSentences().size(), size_t(taps - 1));
        tapAt({160, 300});  // during the first fade-in: ignored
        seconds(1.1f);
        EXPECT_EQ(story->waitingSentences().size(), size_t(taps - 1));
        // Each round must use up exactly one sentence. If the second tap counted, the two waiting
        // English sentences would be gone after one round and the next round would already leave
        // the story.
        for (int i = 0; i < taps - 1; ++i) {
            tapAt({160, 300});
            tapAt({160, 300});  // a second tap while fading changes nothing
            seconds(2.1f);
        }
        // An empty queue does not end the story by itself: the last sentence stays until one more
        // tap.
        EXPECT_TRUE(story->waitingSentences().empty());
        EXPECT_EQ(screen(), "StartSceneLayer");
        tapAt({160, 300});
        seconds(2.1f);
        EXPECT_EQ(screen(), "GameSceneLayer");
    }
}

TEST_F(TitleTest, DataResetAsksTwiceAndKeepsTheCollectionUnlessToldOtherwise) {
    struct Case {
        // One letter per question, y or n, in the order the dialog asks them. The other fields are
        // what must be found after a restart.
        const char* answers;
        bool progressReset, collectionReset;
        int starBtn;
    };
    const Case cases[] = {
        {"n", false, false, 2},  // first question declined: nothing changes
        {"yn", true, false, 2},  // new game, collection and its marker kept
        {"yy", true, true, 0},   // everything gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        GameManager* g = gm();
        g->resetGameData();
        g->gateway = "400050";
        g->starBtn = 2;
        // With the position at 400050, star 1 is stored under the map code and two digits, 4000
        // and 01, which is why the check below asks for "400001".
        g->setEvSwitch(0, 1);
        g->setStar(1);
        g->saveGameData();
        g->saveCollectionData();
        showTitle();

        tap(button("deleteBtn.png"));
        auto* dialog = find<DeleteLayer>(running());
        ASSERT_NE(dialog, nullptr);
        // The child with tag 5 holds the heading as label 1 and the question as label 2. The
        // pointer is kept across the first yes, because the dialog changes these labels in place
        // when it goes on to the second question.
        eng::Node* band = dialog->childByTag(5);
        EXPECT_EQ(labelText(band, 1), "Data Reset");
        EXPECT_EQ(labelText(band, 2), "Data Reset OK ?");
        for (const char* a = c.answers; *a; ++a) {
            // A yes with another letter after it leads to the second question, so the changed
            // texts are checked here. The last letter goes to the other branch and closes the
            // dialog: "yy" passes through both, "n" just through the second.
            if (*a == 'y' && a[1]) {
                tap(find<SpriteBtn>(dialog, [](SpriteBtn* b) { return b->normalImage == "E_btn_yes.png"; }));
                EXPECT_EQ(dialog->step, 1);
                EXPECT_EQ(labelText(band, 1), "");
                EXPECT_EQ(labelText(band, 2), "CollectionData Reset ?");
            } else {
                const char* picture = *a == 'y' ? "E_btn_yes.png" : "E_btn_no.png";
                tap(find<SpriteBtn>(dialog, [&](SpriteBtn* b) { return b->normalImage == picture; }));
            }
        }
        seconds(2.1f);
        EXPECT_EQ(screen(), "TitleSceneLayer");
        EXPECT_EQ(find<DeleteLayer>(running()), nullptr);
        // Reading the state back after a restart proves that the answers reached the files and did
        // not merely change memory.
        restart();
        EXPECT_EQ(gm()->checkEvSwitch(0), c.progressReset ? 0 : 1);
        EXPECT_EQ(gm()->gateway, c.progressReset ? "300050" : "400050");
        EXPECT_EQ(gm()->checkStar("400001"), c.collectionReset ? 0 : 1);
        EXPECT_EQ(gm()->starBtn, c.starBtn);
    }
}

TEST_F(TitleTest, FreeModeIsExplainedOnTheFirstThreePressesThenOpensStraightAway) {
    showTitle();
    // Answering no still counts the press. Switch 1 goes 1, 2, 3 and is read from the save file
    // without a save call in the test, so the dialog's path has to write it.
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        tap(button("mbtn_free.png"));
        auto* dialog = find<FreeCheckLayer>(running());
        ASSERT_NE(dialog, nullptr);
        tap(find<SpriteBtn>(dialog, [](SpriteBtn* b) { return b->normalImage == "E_btn_no.png"; }));
        EXPECT_EQ(find<FreeCheckLayer>(running()), nullptr);
        EXPECT_EQ(readSave().find("EVENTSWITCH")->array()[1].str(), std::to_string(press));
    }
    // This title was built before the first press, and its button still has the flag after three
    // explanations. The title built after the fourth press has it off.
    EXPECT_TRUE(button("mbtn_free.png")->restoreOnRelease);
    tap(button("mbtn_free.png"));
    EXPECT_EQ(find<FreeCheckLayer>(running()), nullptr);
    seconds(2.1f);
    EXPECT_EQ(screen(), "FreeSceneLayer");

    showTitle();
    EXPECT_FALSE(button("mbtn_free.png")->restoreOnRelease) << "keeps its pressed look from now on";
}

TEST_F(TitleTest, QuestionsAndStoryInBothLanguages) {
    struct Case {
        const char* lang;
        std::vector<std::string> freeTexts;
        const char* deleteHeading;
    };
    const Case cases[] = {
        {"ja",
         {"フリーモード", "ザルヴァ駅を自由に探索できます", "(ネタバレにもなるので注意)"},
         "データリセット"},
        {"en", {"FREE MODE", "Can walk freely", " "}, "Data Reset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        eng::device().setLanguage(c.lang);
        // The dialogs are created without a running scene, since just their texts matter here.
        // Labels are collected in child order and other children are skipped; the third English
        // line is a single space, not a missing label.
        auto free = FreeCheckLayer::create();
        std::vector<std::string> texts;
        for (const auto& child : free->childByTag(5)->children())
            if (auto* l = dynamic_cast<eng::Label*>(child.get())) texts.push_back(l->string());
        EXPECT_EQ(texts, c.freeTexts);
        EXPECT_EQ(labelText(DeleteLayer::create()->childByTag(5), 1), c.deleteHeading);
    }
    eng::device().setLanguage("en");
    director().runScene(StartSceneLayer::scene());
    frames(1);
    EXPECT_EQ(find<StartSceneLayer>(running())->label()->string(),
              "Labyrinth in Veltra\n \n\"Zarva Dungeon\"");
}

TEST_F(TitleTest, ShareTextNamesWhereThePlayerIs) {
    struct Case {
        const char *lang, *gateway, *gatewayLast, *place;
    };
    // The first and third cases share the position 000022 and differ in gatewayLast: "000000"
    // leaves the place line out, while "300050" yields one.
    const Case cases[] = {
        {"en", "000022", "000000", ""},
        {"en", "400101", "300050", "current:Zarva B1 East Side\n"},
        {"ja", "000022", "300050", "現在地:ザルヴァ駅 1階 噴水口側\n"},
    };
    const std::string link = "[iPhone/Android] " + MakerServer::url("/link/zarva.html") + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gateway);
        eng::device().setLanguage(c.lang);
        gm()->gateway = c.gateway;
        gm()->gatewayLast = c.gatewayLast;
        std::string head =
            std::string(c.lang) == "ja" ? "『ザルヴァダンジョン』探索度:0%\n" : "[ZarvaDungeon] 0%\n";
        // The text comes from a static method, so the test needs no game layer and sets the
        // position and language directly.
        EXPECT_EQ(GameSceneLayer::getShareText(), head + c.place + link);
    }
    eng::device().setLanguage("en");
    showTitle();
    tap(button("button4.png"));
    ASSERT_EQ(commands.size(), 1u);
    // A command is its name, a bar and its argument. Here the argument joins the picture's path
    // and the share text with "@".
    EXPECT_EQ(commands[0], "screenShot|" + eng::files().writableDir() + "screenshot.jpg@" +
                               GameSceneLayer::getShareText());
}

TEST_F(TitleTest, BackKeyAsksTheHostAndStaysOnTheTitle) {
    showTitle();
    director().backKey();
    EXPECT_EQ(commands, std::vector<std::string>{"ExitAd|"});
    // The extra frames show that the key press alone does not leave the title later on; the
    // command is all that it causes.
    frames(10);
    EXPECT_EQ(screen(), "TitleSceneLayer");
    EXPECT_EQ(gm()->titleLayer, find<TitleSceneLayer>(running()));
}

TEST_F(TitleTest, TheEndingSendsThePlayerBackToTheStartWithEverythingKept) {
    GameManager* g = gm();
    // A late position, direction 3 and two set switches. The ending must put the position and
    // direction back to their start values and leave both switches alone.
    g->gateway = "900150";
    g->gatewayLast = "600250";
    g->direct = 3;
    g->setEvSwitch(0, 1);
    g->setEvSwitch(6, 1);
    g->saveGameData();
    eng::engine().audio().playMusic("bgm.mp3", true);
    director().runScene(EndingSceneLayer::scene());
    frames(1);
    auto* ending = find<EndingSceneLayer>(running());
    ASSERT_NE(ending, nullptr);

    tapStory(2);
    seconds(1.1f);
    // This tap is made by hand because tapStory waits just 2.1 seconds, too short for this fade:
    // the text is still below full opacity after 2.5 seconds and reaches 255 by 4.5.
    tapAt({160, 300});  // brings in "THE END", slowly
    seconds(2.5f);
    EXPECT_EQ(ending->label()->string(), "THE END");
    EXPECT_LT(ending->label()->opacity(), 255);
    seconds(2.0f);
    EXPECT_EQ(ending->label()->opacity(), 255);
    EXPECT_FALSE(ending->busy);

    tapAt({160, 300});
    // 5.2 seconds in all, enough for the ending to finish and for the title to take its place.
    seconds(3.1f + 2.1f);
    EXPECT_EQ(screen(), "TitleSceneLayer");
    EXPECT_FALSE(eng::engine().audio().isMusicPlaying());
    restart();
    EXPECT_EQ(gm()->gateway, "300050");
    EXPECT_EQ(gm()->gatewayLast, "000000");
    EXPECT_EQ(gm()->direct, 1);
    EXPECT_EQ(gm()->checkEvSwitch(0), 1);
    EXPECT_EQ(gm()->checkEvSwitch(6), 1);
}

TEST_F(TitleTest, TapsWhileTheTitleFadesOutStartNothingMore) {
    showTitle();
    SpriteBtn* start = button("mbtn_start.png");
    // Both points are worked out while the title is still the running scene. After the first tap
    // the scene change begins and button() would no longer be searching the title.
    eng::Vec2 centre =
        start->convertToWorldSpace({start->contentSize().width / 2, start->contentSize().height / 2});
    eng::Vec2 reset = button("deleteBtn.png")->convertToWorldSpace({20, 10});
    tapAt(centre);
    // Thirty frames later the change is still under way, so the next two taps fall into the fade.
    frames(30);
    tapAt(centre);
    tapAt(reset);
    // The title is now the outgoing scene, so a dialog opened by a late tap would have to be
    // looked for there.
    EXPECT_EQ(find<DeleteLayer>(director().outgoingScene()), nullptr);
    seconds(2.1f);
    auto* story = find<StartSceneLayer>(running());
    ASSERT_NE(story, nullptr);
    // Waits for one more scene change. A second start would have replaced the story layer by now,
    // and comparing the pointers would show it.
    seconds(2.1f);
    EXPECT_EQ(find<StartSceneLayer>(running()), story) << "one opening, not a second one";
}

TEST_F(TitleTest, MakerReviewAndPrivacyButtonsAskTheHost) {
    struct Case {
        const char* picture;
        std::string sent;
        int review;  // reviewStatus afterwards, from 3
    };
    const Case cases[] = {
        {"mbtn_Morvale.png", "morvale|", 3},
        {"reviewBtn.png", "reviewPage|", 1000},
        {"priBtn.png", "jumpUrl|" + MakerServer::url("/privacy"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Set anew for each case, because the review button changes the counter to 1000.
        gm()->reviewStatus = 3;
        showTitle();
        // Drops what was sent while the title was being shown, so the whole list can be compared
        // with one command.
        commands.clear();
        tap(button(c.picture));
        EXPECT_EQ(commands, std::vector<std::string>{c.sent});
        EXPECT_EQ(gm()->reviewStatus.load(), c.review);
    }
}
