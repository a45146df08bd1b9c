// JSON values: string escaping, number forms, insertion order, and reading our own output back.
#include "host/json.h"

#include <gtest/gtest.h>

using host::Json;

// Checks the JSON code from both ends: quoting and writing against exact text, then parsing that
// text back and refusing malformed input. The writer's output is fed to the reader, so a change to
// one must keep the other in step.
TEST(Json, QuotesEscapeWhatJsonNeedsAndKeepUtf8) {
    struct Case {
        std::string in, out;
    };
    // The explicit length 5 keeps the zero byte in the string. Bad bytes are replaced one by one,
    // so the overlong pair gives two U+FFFD, but a cut-off valid start gives a single one.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},  // DEL is printable in JSON
        {"\xe6\x94\xb9\xe6\x9c\xad", "\"\xe6\x94\xb9\xe6\x9c\xad\""},  // Japanese passes through as it is
        {"\xf0\x9f\x9a\x83", "\"\xf0\x9f\x9a\x83\""},                  // four-byte sequence
        {"bad\xff", "\"bad\xef\xbf\xbd\""},                           // not UTF-8: U+FFFD
        {"cut\xe6\x94", "\"cut\xef\xbf\xbd\""},                        // truncated sequence: one
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                  // overlong '/'
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // a surrogate is not text
    };
    for (const auto& c : cases) EXPECT_EQ(host::jsonQuote(c.in), c.out) << c.out;
}

TEST(Json, WritesStableTextAndReadsItBack) {
    Json o = Json::object();
    o.set("frame", uint64_t{120});
    o.set("ratio", 0.1);
    // Written as 2.0, not 2, so a real number still looks like one in the text.
    o.set("whole", 2.0);
    o.set("on", true);
    o.set("none", nullptr);
    o.set("texts", Json::array({"スタート", "a\"b"}));
    o.set("empty", Json::array());
    o.set("frame", 121);  // replaces in place, order kept
    EXPECT_EQ(o.writeCompact(),
              "{\"frame\":121,\"ratio\":0.1,\"whole\":2.0,\"on\":true,\"none\":null,"
              "\"texts\":[\"スタート\",\"a\\\"b\"],\"empty\":[]}");
    EXPECT_EQ(o.write().back(), '\n');
    // write() ends in a newline, so the reader has to accept white space after the value.
    auto back = host::parseJson(o.write());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, o);
    EXPECT_EQ(back->find("texts")->items()[0].asString(), "スタート");
}

TEST(Json, ReaderRefusesBrokenText) {
    // Among these are a lone surrogate, a raw tab inside a string and 1e400, which is beyond the
    // range of a double.
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "\"open", "tru", "01x", "[1] 2", "\"\\ud800\"",
                            "\"tab\there\"", "{\"a\":}", "1e400", "\"bad\xff\""}) {
        auto r = host::parseJson(bad);
        EXPECT_FALSE(r) << bad;
        if (!r) {
            EXPECT_NE(r.error().find("JSON: "), std::string::npos) << r.error();
        }
    }
    // The brackets balance, so only the depth limit can refuse this text.
    EXPECT_FALSE(host::parseJson(std::string(1000, '[') + std::string(1000, ']')));  // too deep, no crash
    // The two escapes form one surrogate pair, U+1F683, which becomes four UTF-8 bytes.
    auto pair = host::parseJson("\"\\ud83d\\ude83 \\u00e9\"");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->asString(), "\xf0\x9f\x9a\x83 \xc3\xa9");
}

TEST(Json, NumbersCompareByValue) {
    EXPECT_EQ(Json(1), Json(1.0));
    EXPECT_FALSE(Json(1) == Json("1"));
    EXPECT_FALSE(Json(true) == Json(1));
    EXPECT_EQ(host::parseJson("-2.5e1")->asReal(), -25.0);
    // A double would round this to 9007199254740992, so integers must not pass through one.
    EXPECT_EQ(host::parseJson("9007199254740993")->asInt(), 9007199254740993LL);  // exact past 2^53
}
