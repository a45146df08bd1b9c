// Sprite sheets: frames of formats 0, 2 and 3 with rotation, offsets, source sizes and aliases; bad sheets.
#include "engine/sheet.h"

#include <gtest/gtest.h>

namespace {

const std::string kSheets = std::string(ZARVA_TEST_DIR) + "/engine/fixtures/sheets/";

using eng::FrameDef;

// Uses EXPECT, not ASSERT, so one bad frame reports all its wrong fields at once. Failures carry
// the wanted name, because the name read from the sheet may itself be wrong.
void expectFrame(const FrameDef& got, const FrameDef& want) {
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.rect, want.rect) << want.name;
    EXPECT_EQ(got.rotated, want.rotated) << want.name;
    EXPECT_EQ(got.offset, want.offset) << want.name;
    EXPECT_EQ(got.sourceSize, want.sourceSize) << want.name;
}

TEST(Sheet, FormatsZeroTwoAndThree) {
    struct Case {
        const char* file;
        std::string texture;
        // Each entry gives name, rectangle as {{x, y}, {width, height}}, rotated, offset and
        // source size. The order counts, since frames are compared by index. An alias is a full
        // frame of its own: key_red_copy.png differs from key_red.png in name alone.
        std::vector<FrameDef> frames;
    } cases[] = {
        {"format0.plist",
         "format0.png",  // no metadata: named after the sheet
         {{"btn.png", {{4, 8}, {40, 20}}, false, {1.5f, -1}, {44, 22}},
          {"dot.png", {{0, 0}, {2, 2}}, false, {}, {2, 2}}}},
        {"format2.plist",
         "sprite0_default.png",  // the real name wins over the old one
         {{"player_f0.png", {{2, 2}, {60, 62}}, false, {-1, 1}, {64, 64}},
          {"star.png", {{64, 2}, {30, 40}}, true, {0.5f, -2}, {32, 44}}}},
        {"format3.plist",
         "keys.png",
         {{"key_red.png", {{10, 20}, {20, 24}}, true, {2, -3}, {32, 32}},
          {"key_red_copy.png", {{10, 20}, {20, 24}}, true, {2, -3}, {32, 32}}}},
    };
    for (const Case& c : cases) {
        auto r = eng::loadSheet(kSheets + c.file);
        // Stops here on failure, because the lines below read the loaded sheet through r.
        ASSERT_TRUE(r.ok()) << r.error();
        EXPECT_EQ(r->texture, c.texture) << c.file;
        // Must be fatal: the loop runs to the wanted count and would index past the end of a
        // shorter result.
        ASSERT_EQ(r->frames.size(), c.frames.size()) << c.file;
        for (size_t i = 0; i < c.frames.size(); ++i) expectFrame(r->frames[i], c.frames[i]);
    }
}

TEST(Sheet, BadSheetsNameTheFrameAndKey) {
    using eng::PArray;
    using eng::PDict;
    // Wraps one frame's keys as "a.png" in a root without metadata, so a case lists only what it
    // tests. With no format number given, the frame's own keys decide how it is read:
    // "textureRect" leads on to the "aliases" check, and "x" with "y" to the demand for "height".
    auto frames = [](PDict f) { return eng::PValue(PDict{{"frames", PDict{{"a.png", std::move(f)}}}}); };
    struct Case {
        eng::PValue root;
        // A part of the expected message, not all of it. Some cases spell out the frame name and
        // the offending text, others only the words that tell the fault apart.
        std::string cause;
    } cases[] = {
        {PArray{}, "the root is not a dictionary"},
        {PDict{{"metadata", PDict{}}}, "no \"frames\" dictionary"},
        {PDict{{"frames", PDict{{"a.png", "x"}}}}, "frame \"a.png\": not a dictionary"},
        {frames({{"frame", "{{1,2},{3}}"}}), "frame \"a.png\": bad \"frame\" \"{{1,2},{3}}\""},
        {frames({{"frame", "{{1,2},{3,x}}"}}), "bad \"frame\""},
        {frames({{"frame", "{{1,2},{-3,4}}"}}), "negative size in \"frame\""},
        {frames({{"frame", 5}}), "\"frame\" is not a text"},
        {frames({{"frame", "{{1,2},{3,4}}"}, {"rotated", "yes"}}), "\"rotated\" is not true or false"},
        {frames({{"frame", "{{1,2},{3,4}}"}, {"offset", "{1}"}}), "bad \"offset\""},
        {frames({{"textureRect", "{{1,2},{3,4}}"}, {"aliases", "b.png"}}), "\"aliases\" is not an array"},
        {frames({{"x", 1}, {"y", 1}, {"width", 3}}), "frame \"a.png\": no \"height\""},
        {frames({{"x", 1}, {"y", "1"}, {"width", 3}, {"height", 3}}), "\"y\" is not a number"},
        {PDict{{"frames",
                PDict{{"a.png", PDict{{"textureRect", "{{0,0},{1,1}}"}, {"aliases", PArray{"b.png"}}}},
                      {"b.png", PDict{{"frame", "{{0,0},{1,1}}"}}}}}},
         "alias \"b.png\" repeats a frame name"},
        {PDict{{"frames", PDict{}}, {"metadata", PDict{{"format", 7}}}}, "unsupported format \"7\""},
        {PDict{{"frames", PDict{}}, {"metadata", "x"}}, "\"metadata\" is not a dictionary"},
    };
    for (const Case& c : cases) {
        // Parses a value built in memory; the name passed along serves here as the prefix of the
        // error message.
        auto r = eng::parseSheet(c.root, "sprite0_default.plist");
        ASSERT_FALSE(r.ok()) << c.cause;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the sheet's name.
        EXPECT_EQ(r.error().rfind("sprite0_default.plist: ", 0), 0u) << r.error();
        EXPECT_NE(r.error().find(c.cause), std::string::npos) << r.error();
    }
    // parseSheet never touches the disk in the cases above, so the missing file is checked through
    // loadSheet.
    EXPECT_NE(eng::loadSheet(kSheets + "none.plist").error().find("no such file"), std::string::npos);
}

}  // namespace
