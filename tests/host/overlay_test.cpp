// Overlay cards: one shown at a time, buttons answer by index, timed cards close by themselves.
#include <gtest/gtest.h>

#include "host/overlay.h"

using host::Card;
using host::Overlay;

namespace {
eng::Vec2 centre(const eng::Rect& r) { return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2}; }
}  // namespace

TEST(Overlay, ButtonsAnswerByIndexAndCardsQueue) {
    Overlay o;
    std::vector<int> answers;
    o.push(Card{"Quit?", {"Quit", "Stay"}, -1, [&](int b) { answers.push_back(b); }});
    o.push(Card{"Hello", {}, -1, [&](int b) { answers.push_back(100 + b); }});
    const auto l = o.layout(640, 1136);
    ASSERT_EQ(l.buttons.size(), 2u);
    EXPECT_TRUE(o.click({1, 1}, 640, 1136));  // outside the buttons: taken, nothing answered
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(o.click(centre(l.buttons[1]), 640, 1136));
    EXPECT_EQ(answers, std::vector<int>{1});
    ASSERT_TRUE(o.active());
    EXPECT_EQ(o.front()->text, "Hello");
    EXPECT_TRUE(o.click({1, 1}, 640, 1136));  // an alert closes on any click
    EXPECT_EQ(answers, (std::vector<int>{1, 99}));
    EXPECT_FALSE(o.active());
    EXPECT_FALSE(o.click({1, 1}, 640, 1136));  // no card: the game gets the click
}

TEST(Overlay, TimedCardsIgnoreClicksAndCloseOnTheirFrame) {
    Overlay o;
    int closed = 0;
    o.push(Card{"Ad", {}, 3, [&](int b) { closed += b == -1; }});
    o.click({320, 568}, 640, 1136);
    o.dismiss();
    o.step();
    o.step();
    EXPECT_EQ(closed, 0);
    o.step();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(o.active());
}

TEST(Overlay, EscapeAnswersTheLastButton) {
    Overlay o;
    int answer = -5;
    o.push(Card{"Review?", {"Review", "Not now"}, -1, [&](int b) { answer = b; }});
    o.dismiss();
    EXPECT_EQ(answer, 1);
}
