// Recorded frames: the same scene records the same list, any change to what is drawn shows, and a list
// drawn into a renderer gives the frame drawn straight.
#include "engine/draw_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "core_util.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/soft_render.h"
#include "engine/sprite.h"

namespace eng {
namespace {

class DrawLists : public testutil::SmallWindowTest {
  protected:
    void SetUp() override {
        testutil::SmallWindowTest::SetUp();
        Image img{2, 2, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 255}};
        tex = make<Texture>(img);
        sprite = Sprite::createWithTexture(tex);
        sprite->setPosition(4, 4);
        scene->addChild(sprite);
    }
    DrawList record() {
        DrawList list;
        engine().director().render(list);
        return list;
    }
    Ptr<Texture> tex;
    Ptr<Sprite> sprite;
};

TEST_F(DrawLists, AnyChangeToThePictureShowsAndNothingElseDoes) {
    const DrawList first = record();
    EXPECT_TRUE(record().sameAs(first));
    const struct {
        const char* what;
        std::function<void()> change, undo;
    } changes[] = {
        {"moved", [&] { sprite->setPosition(4.001f, 4); }, [&] { sprite->setPosition(4, 4); }},
        {"see-through", [&] { sprite->setOpacity(200); }, [&] { sprite->setOpacity(255); }},
        {"hidden", [&] { sprite->setVisible(false); }, [&] { sprite->setVisible(true); }},
        {"new pixels", [&] { tex->replace(tex->image()); }, [] {}},
    };
    for (const auto& c : changes) {
        c.change();
        EXPECT_FALSE(record().sameAs(first)) << c.what;
        c.undo();
    }
    const DrawList now = record();  // the texture's pixels are of a new version since
    EXPECT_TRUE(record().sameAs(now));
}

TEST_F(DrawLists, ReplayedListDrawsTheFrameDrawnStraight) {
    SoftRenderBackend straight(16, 16), replayed(16, 16);
    engine().director().render(straight);
    record().replay(replayed);
    EXPECT_EQ(replayed.frame().rgba, straight.frame().rgba);
}

}  // namespace
}  // namespace eng
