// Overlay cards: one shown at a time, buttons answer by index, timed cards close by themselves.
#include "host/overlay.h"

#include <gtest/gtest.h>

using host::Card;
using host::Overlay;

namespace {
eng::Vec2 centre(const eng::Rect& r) {
    return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2};
}
}  // namespace

// Two cards are pushed before any click, so the clicks show both halves of the queue: the first
// card has to be answered before the second comes to the front.
TEST(Overlay, ButtonsAnswerByIndexAndCardsQueue) {
    Overlay o;
    std::vector<int> answers;
    o.push(Card{"Quit?", {"Quit", "Stay"}, -1, [&](int b) { answers.push_back(b); }});
    // Adding 100 tells this card's answers from the first one's: a close without a button passes
    // -1, which is recorded as 99.
    o.push(Card{"Hello", {}, -1, [&](int b) { answers.push_back(100 + b); }});
    // Taken while the two-button card is in front, and for the same 640 by 1136 size given to
    // click, so the rectangles match the places where clicks are tested.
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
    // Counts only closings reported with -1, the answer that stands for no button.
    o.push(Card{"Ad", {}, 3, [&](int b) { closed += b == -1; }});
    // Neither this click in the middle of the window nor the dismiss below may close the card;
    // only the third step does.
    o.click({320, 568}, 640, 1136);
    o.dismiss();
    o.step();
    o.step();
    EXPECT_EQ(closed, 0);
    o.step();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(o.active());
}

TEST(Overlay, KeysAnswerQuestionsAndCloseAlerts) {
    struct Case {
        std::vector<std::string> buttons;
        long frames;
        bool confirm;  // Enter / A, else Escape / B
        int answer;    // -5: the card stays
    };
    const Case cases[] = {
        {{"Review", "Not now"}, -1, false, 1},
        {{"Review", "Not now"}, -1, true, 0},
        {{}, -1, false, -1},
        {{}, -1, true, -1},
        {{}, 100, false, -5},
        {{}, 100, true, -5},  // an ad runs to its end
    };
    for (const auto& c : cases) {
        Overlay o;
        // Starts at the "card stays" value, so a callback that is not called leaves it at -5 and
        // one that closes an alert makes it -1.
        int answer = -5;
        o.push(Card{"card", c.buttons, c.frames, [&](int b) { answer = b; }});
        c.confirm ? o.confirm() : o.dismiss();
        EXPECT_EQ(answer, c.answer) << c.buttons.size() << " " << c.frames << " " << c.confirm;
        EXPECT_EQ(o.active(), c.answer == -5);
    }
}

TEST(Overlay, CardsStayInsideTheGameAreaOfAWideOrTallWindow) {
    Overlay o;
    o.push(Card{"Quit?", {"Quit", "Stay"}, -1, [](int) {}});
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1600, 1136}, Case{640, 2000}, Case{640, 1136}}) {
        // At 1600 by 1136 a full-height area of 320:568 is 640 wide, leaving 480 on each side; at
        // 640 by 2000 the width is the limit instead.
        const auto l = o.layout(c.w, c.h);
        EXPECT_NEAR(l.area.size.width / l.area.size.height, 320.0 / 568.0, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(l.area.minX(), c.w - l.area.maxX(), 1e-3);  // centred, as the game is
        // The upper bounds get a slack of 1e-3 because an edge computed as origin plus size can
        // round slightly past the area's edge.
        for (const eng::Rect& r : {l.card, l.banner, l.buttons.at(0), l.buttons.at(1)}) {
            EXPECT_GE(r.minX(), l.area.minX()) << c.w << "x" << c.h;
            EXPECT_LE(r.maxX(), l.area.maxX() + 1e-3) << c.w << "x" << c.h;
            EXPECT_GE(r.minY(), l.area.minY());
            EXPECT_LE(r.maxY(), l.area.maxY() + 1e-3);
        }
    }
}
