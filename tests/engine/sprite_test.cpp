// Sprite frames: sheets into the frame cache, frame names on sprites, and frame animations.
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core_util.h"
#include "data_util.h"
#include "engine/action.h"

namespace {

using namespace eng;
using testutil::EngineTest;

// Runs sprite frames through the engine's frame cache: a plist and its picture are loaded from a
// temporary folder, sprites look frames up by name, and an animation swaps them step by step. The
// set-up makes that folder the search root, so a test has to put its files there before it asks
// for a sheet. The animation test needs no files and adds hand-made frames straight to the cache.
class Frames : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // At scale 2 pixel sizes are halved into points, which is why a 32 px frame measures 16
        // below.
        engine().director().setContentScaleFactor(2);
        files().setRoots({dir.path()});
    }
    // Returns void because a failing ASSERT_TRUE leaves by a bare return.
    void writeSheet() {
        std::filesystem::copy_file(std::string(ZARVA_TEST_DIR) + "/engine/fixtures/sheets/format3.plist",
                                   dir.file("keys.plist"));
        Image img;
        img.width = img.height = 64;
        img.rgba.assign(64 * 64 * 4, 90);
        ASSERT_TRUE(savePng(img, dir.file("keys.png")));
    }
    testutil::TempDir dir;
};

TEST_F(Frames, SheetFillsTheCache) {
    writeSheet();
    ASSERT_TRUE(engine().frames().addSheet("keys.plist"));
    ASSERT_TRUE(engine().frames().has("key_red.png"));
    ASSERT_TRUE(engine().frames().has("key_red_copy.png"));
    auto s = Sprite::createWithFrameName("key_red.png");
    ASSERT_NE(s->frame(), nullptr);
    EXPECT_TRUE(s->frame()->rotated);
    EXPECT_EQ(s->frame()->texture->width(), 64);
    EXPECT_EQ(s->contentSize(), (Size{16, 16}));  // the untrimmed 32 px at content scale 2
    EXPECT_TRUE(s->isFrame("key_red.png"));
    s->setFrameName("key_red_copy.png");
    EXPECT_TRUE(s->isFrame("key_red_copy.png"));
    s->setFrameName("unknown.png");  // logs, keeps what it shows
    EXPECT_TRUE(s->isFrame("key_red_copy.png"));
}

TEST_F(Frames, BrokenSheetsFailWithALogLine) {
    // The order matters: a plist copied for one case stays in the folder, so the case without one
    // has to come first. Neither case writes keys.png.
    struct Case {
        const char* what;
        bool withPlist, withPicture;
    } cases[] = {{"no list", false, false}, {"no picture", true, false}};
    for (const Case& c : cases) {
        if (c.withPlist) {
            std::filesystem::copy_file(std::string(ZARVA_TEST_DIR) + "/engine/fixtures/sheets/format3.plist",
                                       dir.file("keys.plist"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        size_t before = device().recentLog().size();
        EXPECT_FALSE(engine().frames().addSheet("keys.plist")) << c.what;
        EXPECT_EQ(device().recentLog().size(), before + 1) << c.what;
        EXPECT_FALSE(engine().frames().has("key_red.png")) << c.what;
    }
}

TEST_F(Frames, AnimationShowsEachFrameForItsDelayAndMayRestore) {
    Image img;
    img.width = img.height = 4;
    img.rgba.assign(64, 1);
    auto tex = make<Texture>(img);
    for (const char* name : {"a", "b", "c", "rest"}) {
        auto f = make<SpriteFrame>();
        f->texture = tex;
        f->rect = {{0, 0}, {4, 4}};
        f->originalSize = {4, 4};
        engine().frames().add(name, f);
    }
    for (bool restore : {false, true}) {
        auto s = Sprite::createWithFrameName("rest");
        scene->addChild(s);
        s->runAction(animate(std::vector<std::string>{"a", "b", "c"}, 0.1f, restore));
        std::string shown;
        for (int i = 0; i < 18; ++i) {
            // Steps first and looks afterwards, so the string holds what shows after steps 1 to
            // 18. At step 6 the elapsed time reaches 0.1 s and "b" takes over, which leaves "a"
            // five letters.
            frames(1);
            shown += s->frame()->name;
        }
        // Frame i from frame round(i × 6) on; the last stays to the end; restore puts "rest" back then.
        EXPECT_EQ(shown, std::string("aaaaabbbbbbcccccc") + (restore ? "rest" : "c")) << restore;
        EXPECT_EQ(s->runningActionCount(), 0);
    }
}

}  // namespace
