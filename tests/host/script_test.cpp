// The runner's script language: parsing every command, refusing bad lines by number, paths and expect
// operators.
#include "host/script.h"

#include <gtest/gtest.h>

using host::ExpectOp;
using host::Json;
using Kind = host::ScriptCommand::Kind;

// The script holds 23 commands in the order of the table below. Its first line also carries a
// byte-order mark and its "down" line ends in a carriage return, so both have to be dropped in
// parsing.
TEST(Script, ParsesEveryCommand) {
    auto s = host::parseScript(
        "\xEF\xBB\xBF# a comment after a byte-order mark\n"
        "\n"
        "frames 10\n"
        "down 160 284.5\r\n"
        "move 161 280\n"
        "up 162 279\n"
        "cancel\n"
        "tap 10 20\n"
        "key back\n"
        "key left on\n"
        "key left off\n"
        "app background\n"
        "app foreground\n"
        "host exit\n"
        "host reward\n"
        "host movie-error 1\n"
        "host review 0\n"
        "host install 1\n"
        "lang ja\n"
        "clock 100.25\n"
        "seed 7\n"
        "dump out dir/state.json\n"
        "shot title.png\n"
        "expect texts[0] ~ Start game\n"
        "quit\n");
    ASSERT_TRUE(s) << s.error();
    // Both "key left" lines give KeyDir; the direction and the on flag, checked further down, tell
    // them apart from each other and from "key back".
    const Kind kinds[] = {Kind::Frames,        Kind::Down,
                          Kind::Move,          Kind::Up,
                          Kind::Cancel,        Kind::Tap,
                          Kind::KeyBack,       Kind::KeyDir,
                          Kind::KeyDir,        Kind::AppBackground,
                          Kind::AppForeground, Kind::HostExit,
                          Kind::HostReward,    Kind::HostMovieError,
                          Kind::HostReview,    Kind::HostInstall,
                          Kind::Lang,          Kind::Clock,
                          Kind::Seed,          Kind::Dump,
                          Kind::Shot,          Kind::Expect,
                          Kind::Quit};
    // Has to stop the test on a mismatch, since the loop and the checks below index both lists by
    // position.
    ASSERT_EQ(s->size(), std::size(kinds));
    for (size_t i = 0; i < s->size(); ++i) EXPECT_EQ((*s)[i].kind, kinds[i]) << i;
    const auto& c = *s;
    EXPECT_EQ(c[0].count, 10);
    EXPECT_EQ(c[0].line, 3);
    // The fraction is kept, and the carriage return after it does not spoil the number.
    EXPECT_FLOAT_EQ(c[1].y, 284.5f);
    EXPECT_EQ(c[7].dir, eng::Direction::Left);
    EXPECT_TRUE(c[7].on);
    EXPECT_FALSE(c[8].on);
    // The number after "host movie-error" is kept in count, the same field that holds the frames
    // of "frames 10".
    EXPECT_EQ(c[13].count, 1);
    EXPECT_EQ(c[16].text, "ja");
    EXPECT_DOUBLE_EQ(c[17].number, 100.25);
    EXPECT_EQ(c[18].seed, 7u);
    // A file name runs to the end of the line, so it may contain spaces.
    EXPECT_EQ(c[19].text, "out dir/state.json");
    EXPECT_EQ(c[21].op, ExpectOp::Contains);
    // An expected value with a space needs no quotes: the rest of the line after the operator
    // becomes one string.
    EXPECT_EQ(c[21].expected, Json("Start game"));
}

TEST(Script, BadLinesFailWithTheirNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"jump 1 2", "line 1: unknown command 'jump'"},
        {"frames 1\n\nframes", "line 3: frames needs a count"},
        {"frames -1", "line 1: frames needs a count"},
        {"frames 2.5", "line 1: frames needs a count"},
        {"# ok\ndown 1", "line 2: down needs X Y"},
        {"tap a b", "line 1: tap needs X Y"},
        {"move 1 2 3", "line 1: move needs X Y"},
        {"cancel now", "line 1: cancel takes nothing"},
        {"key space", "line 1: key needs back"},
        {"key up", "line 1: key needs back"},
        {"key up maybe", "line 1: key needs back"},
        {"app sleep", "line 1: app needs background or foreground"},
        {"host dance", "line 1: host needs exit"},
        {"host review", "line 1: host review needs a whole number"},
        {"host exit now", "line 1: host exit takes nothing more"},
        {"lang French", "line 1: lang needs ja, en or another"},
        {"lang e", "line 1: lang needs ja, en or another"},
        {"lang ja en", "line 1: lang needs ja, en or another"},
        {"clock later", "line 1: clock needs seconds"},
        {"seed -3", "line 1: seed needs a whole number"},
        {"dump", "line 1: dump needs a file name"},
        {"shot   ", "line 1: shot needs a file name"},
        {"expect frame ==", "line 1: expect needs PATH OP VALUE"},
        {"expect frame = 3", "line 1: expect: unknown operator '='"},
        {"expect texts[x] == a", "line 1: expect: bad index"},
        {"expect texts[1 == a", "line 1: expect: missing ']'"},
        {"expect music. == a", "line 1: expect: path ends in '.'"},
        {"expect a..b == 1", "line 1: expect: empty name"},
        {"quit please", "line 1: quit takes nothing"},
    };
    for (const auto& c : cases) {
        auto s = host::parseScript(c.script);
        // Stops at a script that parses by mistake, as there would be no error to read.
        ASSERT_FALSE(s) << c.script;
        // Equal to 0 only when the message begins with the expected text, so a longer explanation
        // may follow it.
        EXPECT_EQ(s.error().rfind(c.error, 0), 0u) << c.script << " → " << s.error();
    }
}

TEST(Script, PathsReachMembersIndexesAndLengths) {
    // The top-level member named "length" is there on purpose: the path "length" has to give its
    // 5, while "texts.length" counts two elements and "texts[0].length" counts the five letters of
    // "Start".
    auto dump = host::parseJson(R"({"music":{"file":"bgm.mp3"},"host":[{"title":"alert"},{"title":"review"}],
                                   "texts":["Start","Continue"],"length":5})");
    ASSERT_TRUE(dump);
    struct Case {
        const char* path;
        Json want;  // null: no value there
    };
    const Case cases[] = {
        {"music.file", "bgm.mp3"}, {"host[1].title", "review"}, {"texts[0]", "Start"}, {"texts.length", 2},
        {"host.length", 2},        {"texts[0].length", 5},      {"length", 5},         {"texts[2]", nullptr},
        {"music.volume", nullptr}, {"music[0]", nullptr},       {"frame", nullptr}};
    for (const auto& c : cases) {
        auto p = host::parsePath(c.path);
        // Every path in the table is well formed, so one that leads nowhere, such as "texts[2]" or
        // an index into the object "music", still parses and fails only in the lookup.
        ASSERT_TRUE(p) << c.path;
        // A length is not stored in the dump, so lookup needs a place to put such a value; it has
        // to live as long as the returned pointer is used.
        Json scratch;
        const Json* got = host::lookup(*dump, *p, scratch);
        if (c.want.isNull()) {
            EXPECT_EQ(got, nullptr) << c.path;
        } else {
            ASSERT_NE(got, nullptr) << c.path;
            EXPECT_EQ(*got, c.want) << c.path;
        }
    }
}

TEST(Script, ExpectOperators) {
    // For a list, ~ passes when the text is found in an element: "Start" is only part of "Start
    // game", and "ExitAd" is found inside an object's member.
    auto texts = host::parseJson(R"(["Start game","Collection"])");
    auto hostList = host::parseJson(R"([{"title":"ExitAd","message":""}])");
    struct Case {
        Json actual;
        const char* line;  // "OP VALUE" as written after the path
        bool pass;
    };
    // Numbers compare by value, so 120 equals 120.0, but types are not converted: the string "120"
    // does not equal 120. Quotes around an expected text are optional.
    const Case cases[] = {
        {Json(120), "== 120", true},
        {Json(120), "== 120.0", true},
        {Json(120), "!= 121", true},
        {Json(120), "< 121", true},
        {Json(120), "< 120", false},
        {Json(120), "<= 120", true},
        {Json(120), "> 119.5", true},
        {Json(120), ">= 121", false},
        {Json("TitleSceneLayer"), "== TitleSceneLayer", true},
        {Json("TitleSceneLayer"), "== \"TitleSceneLayer\"", true},
        {Json("TitleSceneLayer"), "!= GameSceneLayer", true},
        {Json("TitleSceneLayer"), "~ Title", true},
        {Json("TitleSceneLayer"), "~ Game", false},
        {Json("120"), "== 120", false},  // a string is not the number
        {Json("b"), "> a", false},       // ordering needs numbers
        {Json(false), "== false", true},
        {Json(true), "== false", false},
        {Json(nullptr), "== null", true},
        {*texts, "~ Start", true},
        {*texts, "~ Options", false},
        {*hostList, "~ ExitAd", true},
        {*hostList, "~ review", false},
        {Json("two words here"), "== two words here", true},
    };
    for (const auto& c : cases) {
        // The path "x" only makes the line complete. It is not looked up, because compare is given
        // the actual value directly; the parser supplies just the operator and the expected value.
        std::string line = std::string("expect x ") + c.line;
        auto s = host::parseScript(line);
        ASSERT_TRUE(s) << line;
        const auto& cmd = s->front();
        // Required by compare for its explanation; the test checks only the result.
        std::string why;
        EXPECT_EQ(host::compare(c.actual, cmd.op, cmd.expected, why), c.pass)
            << c.actual.writeCompact() << " " << c.line;
    }
}
