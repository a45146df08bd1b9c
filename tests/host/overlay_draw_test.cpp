// Overlay drawing: cards and the banner land on top of the game's frame, in the window's pixels.
#include <gtest/gtest.h>

#include "engine/font.h"
#include "engine/image.h"
#include "engine/render.h"
#include "host/backends.h"
#include "host/overlay.h"

namespace {
uint32_t rgb(const eng::Image& img, eng::Vec2 p) {
    return img.pixel(int(p.x), int(p.y)) >> 8;
}
}  // namespace

TEST(OverlayDraw, CardAndBannerCoverTheGameFrame) {
    auto target = host::offscreenRenderer(320, 568);
    auto fonts = host::textFonts();
    host::Overlay overlay;
    host::OverlayRenderer r(*target, overlay, *fonts);
    auto frame = [&] {
        r.begin(320, 568, {10, 120, 10, 255});  // the game's frame: plain green
        r.end();
        eng::Image img;
        EXPECT_TRUE(r.readPixels(img));
        return img;
    };
    eng::Image plain = frame();
    EXPECT_EQ(rgb(plain, {160, 284}), 0x0a780au);

    overlay.setBanner(true);
    overlay.push(host::Card{"Quit the game?", {"Quit", "Stay"}, -1, nullptr});
    eng::Image shown = frame();
    const auto l = overlay.layout(320, 568);
    EXPECT_EQ(rgb(shown, {l.card.minX() + 2, l.card.minY() + 2}), 0xf5f2e8u);              // the card
    EXPECT_EQ(rgb(shown, {l.buttons[0].minX() + 2, l.buttons[0].minY() + 2}), 0x3c5a96u);  // a button
    EXPECT_NE(rgb(shown, {5, 5}), 0x0a780au);                             // the game dimmed behind it
    EXPECT_NE(rgb(shown, {5, l.banner.minY() + 2}), rgb(shown, {5, 5}));  // the banner strip
    // Some text was drawn on the card: not every pixel of its middle row is the card's colour.
    bool text = false;
    for (float x = l.card.minX(); x < l.card.maxX(); ++x)
        text = text || rgb(shown, {x, l.card.minY() + l.card.size.height * 0.35f}) != 0xf5f2e8u;
    EXPECT_TRUE(text);
}
