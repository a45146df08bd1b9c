// Command-line options: what each option sets, and the one-line refusals of bad input.
#include "host/options.h"

#include <gtest/gtest.h>

using host::parseOptions;

// Each parse result is tested before its fields are read where a refusal should explain itself:
// the assertion prints the parser's own message and ends the test.
TEST(Options, EachOptionSetsItsField) {
    // The list mixes both spellings of a value, as the next argument ("--lang", "ja") and after an
    // equals sign ("--resources=/r"), with bare flags in between.
    auto o = parseOptions({"--data-dir", "/tmp/d", "--lang", "ja", "--resources=/r", "--fullscreen",
                           "--integer-scale", "--scale", "3", "--mute", "--host-video", "fail", "--seed",
                           "42", "--clock", "12.5"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->lang, "ja");
    EXPECT_EQ(o->resources, "/r");
    EXPECT_TRUE(o->fullscreen);
    EXPECT_TRUE(o->integerScale);
    EXPECT_EQ(o->scale, 3);
    EXPECT_TRUE(o->mute);
    EXPECT_TRUE(o->videoFails);
    EXPECT_EQ(o->seed.value(), 42u);
    EXPECT_DOUBLE_EQ(o->clock.value(), 12.5);

    // These two need a parse of their own with "--record" kept out: each is refused without the
    // other, and recording is refused beside them.
    auto h = parseOptions({"--headless", "--script", "s.txt"});
    ASSERT_TRUE(h) << h.error();
    EXPECT_TRUE(h->headless);
    EXPECT_EQ(h->script, "s.txt");
    EXPECT_TRUE(parseOptions({"--record", "r.txt"})->record == "r.txt");
    EXPECT_EQ(parseOptions({"--renderer", "gl"})->renderer, "gl");
    EXPECT_EQ(parseOptions({"--renderer=soft"})->renderer, "soft");
    // Without the option the field stays empty instead of naming a renderer, so a reader can tell
    // that none was asked for.
    EXPECT_EQ(parseOptions({})->renderer, "");
    EXPECT_EQ(parseOptions({"--maker-server", "http://127.0.0.1:8080"})->makerServer,
              "http://127.0.0.1:8080");
    EXPECT_EQ(parseOptions({"--maker-server=file:///srv/maker"})->makerServer, "file:///srv/maker");
    EXPECT_TRUE(parseOptions({"--check-maps"})->checkMaps);
    // "--hide-layer" may be repeated; the names add up in the order given, so "a" then "b" gives
    // {"a", "b"}.
    auto r = parseOptions(
        {"--render-map", "4000.tmx", "--out", "o.png", "--hide-layer", "a", "--hide-layer", "b"});
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->renderMap, "4000.tmx");
    EXPECT_EQ(r->renderOut, "o.png");
    EXPECT_EQ(r->hideLayers, (std::vector<std::string>{"a", "b"}));
    // The defaults are false, so the true values in the first parse came from its arguments.
    EXPECT_FALSE(parseOptions({})->videoFails);
    EXPECT_FALSE(parseOptions({})->integerScale);
}

TEST(Options, BadInputIsOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        // A part of the message that must appear, not the whole text.
        const char* mentions;
    };
    // Where rules overlap, a case satisfies the others first: "--record" comes with both
    // "--headless" and "--script", so only the recording rule is left to refuse it. "2x" shows
    // that a leading digit is not enough for a number.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"game.tmx"}, "unknown option 'game.tmx'"},
        {{"--lang", "fr"}, "--lang 'fr' must be ja|en"},
        {{"--lang"}, "--lang needs a value"},
        {{"--scale", "0"}, "--scale '0'"},
        {{"--scale", "2x"}, "--scale '2x'"},
        {{"--scale", "9"}, "--scale '9'"},
        {{"--host-video", "maybe"}, "must be ok|fail"},
        {{"--seed", "-1"}, "--seed '-1'"},
        {{"--clock", "soon"}, "--clock 'soon'"},
        {{"--clock", "-5"}, "--clock '-5'"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--renderer", "vulkan"}, "--renderer 'vulkan' must be soft|gl"},
        {{"--maker-server", "ftp://maker.example"}, "must be an http(s):// or file:/// address"},
        {{"--maker-server", "maker.example"}, "must be an http(s):// or file:/// address"},
        {{"--data-dir", ""}, "--data-dir '' needs a path"},
        {{"--headless"}, "--headless needs --script"},
        {{"--script", "s.txt"}, "--script runs only with --headless"},
        {{"--headless", "--script", "s", "--record", "r"}, "--record records a window session"},
        {{"--render-map", "m.tmx"}, "--render-map and --out go together"},
        {{"--out", "o.png"}, "--render-map and --out go together"},
        {{"--hide-layer", "collision"}, "--hide-layer works only with --render-map"},
        {{"--render-map", "m", "--out", "o", "--hide-layer", ""}, "--hide-layer '' needs a layer name"},
    };
    for (const auto& c : cases) {
        auto o = parseOptions(c.args);
        ASSERT_FALSE(o) << c.args[0];
        EXPECT_NE(o.error().find(c.mentions), std::string::npos) << o.error();
        // Even a newline at the end would fail here.
        EXPECT_EQ(o.error().find('\n'), std::string::npos) << o.error();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(o.error().rfind("zarva: ", 0), 0u) << o.error();
    }
}

TEST(Options, HelpListsEveryOption) {
    const std::string help = host::helpText();
    for (const char* name : {"--data-dir", "--lang", "--resources", "--fullscreen", "--scale", "--mute",
                             "--host-video", "--renderer", "--record", "--headless", "--script", "--seed",
                             "--clock", "--check-maps", "--render-map", "--out", "--hide-layer", "--help"}) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
    // "--help" does not end the parsing: an unknown option after it still fails the whole line.
    EXPECT_TRUE(parseOptions({"--help", "--bogus-after-help-is-still-an-error"}).ok() == false);
    // "--headless" alone is refused above, but asking for help lifts the need for "--script".
    EXPECT_TRUE(parseOptions({"--headless", "--help"})->help);
}
