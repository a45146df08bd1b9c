// Property lists: values, reading good and malformed text, writing, and agreement with plistutil and
// plistlib.
#include "engine/plist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "data_util.h"

using eng::PArray;
using eng::PDict;
using eng::PValue;

namespace {

// Leaves <plist> open; doc() closes it, and the deep texts below append to it in loops and close
// it themselves.
const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";

std::string doc(const std::string& body) {
    return std::string(kHead) + body + "</plist>";
}

// A tree with every kind of value and the texts that need escaping.
PValue sample() {
    PDict strings{{"amp", "a & b"},       {"angles", "<tag> & </tag>"}, {"ja", "駅の出口 ☆ テスト"},
                  {"spaces", "  two  "},  {"lines", "one\ntwo\tthree"}, {"empty", ""},
                  {"quotes", "\"q\" 'a'"}};
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so a path through
    // double would change it. The two limits check the ends of the 64-bit range.
    PDict numbers{{"zero", 0},
                  {"neg", -42},
                  {"big", int64_t{9007199254740993}},
                  {"min", INT64_MIN},
                  {"max", INT64_MAX}};
    PArray progress;
    // The items are strings, not integers: "0", "1", "2", "0" and so on.
    for (int i = 0; i < 100; ++i) progress.push_back(PValue(std::to_string(i % 3)));
    return PValue(PDict{{"strings", strings},
                        {"numbers", numbers},
                        {"flags", PArray{true, false}},
                        {"EVENTSWITCH", progress},
                        {"emptyDict", PDict{}},
                        {"emptyArray", PArray{}},
                        {"nested", PArray{PDict{{"k", PArray{PArray{"deep"}}}}}},
                        {"キー<&>", "value"}});
}

TEST(PlistValue, WrongTypeGivesEmptyAndCopiesStayApart) {
    PValue s("12abc");
    // The const reference picks the read-only accessors, which give an empty result on a wrong
    // type. The non-const dict(), used on none below, turns an empty value into a dictionary.
    const PValue& cs = s;
    EXPECT_TRUE(cs.dict().empty());
    EXPECT_TRUE(cs.array().empty());
    EXPECT_EQ(cs.integer(), 12);  // leading digits, as stored decimal text is read
    // Conversion goes one way: text can be read as a number, but a number does not turn into text.
    EXPECT_EQ(PValue(7).str(), "");
    EXPECT_EQ(cs.find("x"), nullptr);
    EXPECT_EQ(PValue(2.75).integer(), 2);
    EXPECT_DOUBLE_EQ(PValue("0.5").real(), 0.5);

    PValue none;
    none.dict()["a"] = 1;
    EXPECT_TRUE(none.isDict());
    // The later write through copy must not show in none, so the two may not end up sharing one
    // dictionary.
    PValue copy = none;
    copy.dict()["a"] = 2;
    EXPECT_EQ(none.find("a")->integer(), 1);
    EXPECT_EQ(copy.find("a")->integer(), 2);
}

TEST(PlistRead, GoodDocuments) {
    // The cases fix some reading rules: blanks around an integer are dropped but those in a string
    // are kept, 0x1F is read as hexadecimal 31, CDATA joins the text after it, and of two equal
    // keys the later wins, so d is 2.
    struct Case {
        std::string body;
        PValue want;
    } cases[] = {
        {"<dict><key>a</key><integer>1</integer><key>b</key><string>x</string></dict>",
         PDict{{"a", 1}, {"b", "x"}}},
        {"<array><true/><false/><real>0.25</real><integer> -7 </integer></array>",
         PArray{true, false, 0.25, -7}},
        {"<string>&lt;&amp;&gt; &#x99C5;</string>", "<&> 駅"},
        {"<string><![CDATA[<raw>]]> tail</string>", "<raw> tail"},
        {"<string>   </string>", "   "},
        {"<string/>", ""},
        {"<dict>\n\t<!-- note -->\n\t<key>k</key>\n\t<dict/>\n</dict>", PDict{{"k", PDict{}}}},
        {"<integer>0x1F</integer>", 31},
        {"<dict><key>d</key><integer>1</integer><key>d</key><integer>2</integer></dict>", PDict{{"d", 2}}},
    };
    for (const Case& c : cases) {
        auto r = eng::parsePlist(doc(c.body));
        // Has to stop the test on failure, since the next line reads the value out of r.
        ASSERT_TRUE(r.ok()) << c.body << ": " << r.error();
        EXPECT_EQ(*r, c.want) << c.body;
    }
}

TEST(PlistRead, MalformedInputGivesClearError) {
    // Both deep texts are well formed, so depth is the only thing to refuse. At 100000 levels a
    // reader that recursed without a limit could run out of stack.
    std::string deepArray = std::string(kHead);
    for (int i = 0; i < 100000; ++i) deepArray += "<array>";
    for (int i = 0; i < 100000; ++i) deepArray += "</array>";
    deepArray += "</plist>";
    std::string deepDict = std::string(kHead);
    for (int i = 0; i < 100000; ++i) deepDict += "<dict><key>k</key>";
    for (int i = 0; i < 100000; ++i) deepDict += "</dict>";
    deepDict += "</plist>";
    // Too deep and never closed: the expected cause is "bad XML", so broken syntax is reported
    // ahead of the nesting limit.
    std::string unclosed = std::string(kHead);
    for (int i = 0; i < 100000; ++i) unclosed += "<array>";

    // cause is only a part of the message. Where the fault lies inside a container, some cases
    // also expect the place, such as (in key "n") or (in array item 0).
    struct Case {
        std::string text;
        std::string cause;
    } cases[] = {
        {"", "bad XML"},
        {doc("<dict><key>a</key><string>x</str"), "bad XML"},
        {"<?xml version=\"1.0\"?><dict/>", "root element is <dict>"},
        {doc(""), "exactly one value, found 0"},
        {doc("<dict/><dict/>"), "exactly one value, found 2"},
        {doc("<dict><key>a</key></dict>"), "key \"a\" has no value"},
        {doc("<dict><string>a</string><string>b</string></dict>"), "<string> where a <key> belongs"},
        {doc("<dict><key>n</key><integer>12x</integer></dict>"), "\"12x\" is not an integer (in key \"n\")"},
        {doc("<integer>99999999999999999999</integer>"), "out of range"},
        {doc("<real>fast</real>"), "not a number"},
        {doc("<data>AAAA</data>"), "<data> values are not supported"},
        {doc("<date>2020-01-01T00:00:00Z</date>"), "<date> values are not supported"},
        {doc("<array><widget/></array>"), "unknown element <widget> (in array item 0)"},
        {doc("<array>loose<true/></array>"), "stray text"},
        {doc("<true>x</true>"), "must be empty"},
        {deepArray, "nesting deeper than 64 levels"},
        {deepDict, "nesting deeper than 64 levels"},
        {unclosed, "bad XML"},
    };
    for (const Case& c : cases) {
        auto r = eng::parsePlist(c.text, "save.plist");
        // Shows only the first 80 characters, because the deep texts run to hundreds of thousands.
        ASSERT_FALSE(r.ok()) << c.text.substr(0, 80);
        // rfind with position 0 can match only at the very start, so a result of 0 means the
        // message begins with the name given to parsePlist.
        EXPECT_EQ(r.error().rfind("save.plist: ", 0), 0u) << r.error();
        EXPECT_NE(r.error().find(c.cause), std::string::npos) << r.error();
    }
}

TEST(PlistRead, EveryPrefixOfAGoodFileIsRefusedNeverACrash) {
    std::string text = eng::serializePlist(sample());
    // The bound leaves off at least the last two bytes: losing just a final newline would still
    // leave a good file. n counts bytes, so a cut can fall inside a multi-byte character, and n =
    // 0 tries the empty text.
    for (size_t n = 0; n + 1 < text.size(); n += 3) {
        auto r = eng::parsePlist(text.substr(0, n), "cut.plist");
        EXPECT_FALSE(r.ok()) << n;
    }
}

TEST(PlistRead, LimitsAreTheCallersToChoose) {
    std::string text = doc("<array><array><array/></array></array>");
    // The limits are size, then depth. Three nested arrays pass at depth 3 and fail at 2, so
    // <plist> itself is not counted as a level.
    EXPECT_TRUE(eng::parsePlist(text, "", {1024, 3}).ok());
    EXPECT_NE(eng::parsePlist(text, "", {1024, 2}).error().find("nesting deeper than 2"), std::string::npos);
    auto big = eng::parsePlist(text, "f", {10, 64});
    EXPECT_NE(big.error().find("too large"), std::string::npos);

    testutil::TempDir dir;
    // The text is over 5000 bytes against a limit of 1000, so readPlist must apply the caller's
    // limits to files as well.
    dir.write("big.plist", doc("<string>" + std::string(5000, 'x') + "</string>"));
    auto r = eng::readPlist(dir.file("big.plist"), {1000, 64});
    EXPECT_NE(r.error().find("too large"), std::string::npos) << r.error();
    EXPECT_NE(eng::readPlist(dir.file("missing.plist")).error().find("no such file"), std::string::npos);
}

TEST(PlistWrite, RoundTripsAndLeavesNoTemporaryFile) {
    testutil::TempDir dir;
    std::string path = dir.file("save.plist");
    // An existing file makes the write a replacement, not just a creation.
    dir.write("save.plist", "old contents");
    ASSERT_TRUE(eng::writePlist(path, sample()).ok());
    auto r = eng::readPlist(path);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, sample());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left

    // An XML parser turns a raw CR LF into a single LF, so the CR survives only if the writer
    // escapes it. 0.1 has no exact binary form, so its text needs enough digits to give the same
    // double back.
    PValue odd(PDict{{"cr", "a\r\nb"}, {"real", PArray{0.1, -2.5e300, 3.0}}});
    auto back = eng::parsePlist(eng::serializePlist(odd));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, odd);
}

TEST(PlistWrite, RefusesWhatCannotBeReadBackAndKeepsTheOldFile) {
    testutil::TempDir dir;
    std::string path = dir.file("save.plist");
    // This good file is the target of both refused writes below; the last read of path must still
    // find a = 1.
    ASSERT_TRUE(eng::writePlist(path, PDict{{"a", 1}}).ok());
    auto s = eng::writePlist(path, PDict{{"bell", "ring\x07"}});
    EXPECT_NE(s.error.find("control character (in key \"bell\")"), std::string::npos) << s.error;
    PValue deep("leaf");
    // Wraps the leaf in 70 arrays, past the 64 levels the reader takes by default, so the writer
    // must refuse it too.
    for (int i = 0; i < 70; ++i) deep = PValue(PArray{deep});
    EXPECT_NE(eng::writePlist(path, deep).error.find("nesting"), std::string::npos);
    EXPECT_EQ(*eng::readPlist(path), PValue(PDict{{"a", 1}}));
    // The parent directories do not exist, and writePlist reports failure instead of creating
    // them.
    EXPECT_FALSE(eng::writePlist(dir.file("no/such/dir/x.plist"), PDict{}).ok());
}

// XML cannot hold these characters; a damaged file holds them raw, or as references the parser lets
// through. They read as U+FFFD, so what was read can always be written again.
TEST(PlistRead, ControlCharactersReadAsReplacementsThatCanBeWrittenAgain) {
    testutil::TempDir dir;
    // The literal is split after \x01 because a hex escape swallows every hex digit that follows:
    // "\x01b" would be the single character 0x1B. The tab is a control character XML does allow,
    // so it must come through unchanged.
    const std::string text =
        "<plist version=\"1.0\"><dict><key>a\x01" "b</key><string>x&#7;y\x1f</string>"
        "<key>tab</key><string>\t</string></dict></plist>";
    auto r = eng::parsePlist(text);
    ASSERT_TRUE(r.ok()) << r.error();
    // EF BF BD is U+FFFD in UTF-8. The split before b is needed here for the same reason as above.
    const PValue want(PDict{{"a\xEF\xBF\xBD" "b", "x\xEF\xBF\xBDy\xEF\xBF\xBD"}, {"tab", "\t"}});
    EXPECT_EQ(*r, want);
    const std::string path = dir.file("again.plist");
    ASSERT_TRUE(eng::writePlist(path, *r).ok());
    EXPECT_EQ(*eng::readPlist(path), want);
}

// Python's plistlib reads our file and writes it again in its own words: the same bytes, and we read it back.
TEST(PlistPeers, PythonPlistlibReadsOurFilesIdentically) {
    testutil::TempDir dir;
    std::string path = dir.file("ours.plist");
    ASSERT_TRUE(eng::writePlist(path, sample()).ok());
    auto py = testutil::run(
        "/usr/bin/python3 -c 'import plistlib,sys; sys.stdout.buffer.write(plistlib.dumps("
        "plistlib.load(open(sys.argv[1],\"rb\")), sort_keys=True))' " +
        path);
    ASSERT_EQ(py.status, 0);
    // Equal bytes, not just equal trees: key order, indentation and escaping must all match what
    // plistlib writes with sorted keys. A change to the serializer's layout fails here even if the
    // file still reads back.
    EXPECT_EQ(py.out, testutil::readText(path));
    auto back = eng::parsePlist(py.out, "python");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, sample());

    // And a value by value check of the texts that need escaping, as Python sees them.
    auto ja = testutil::run(
        "/usr/bin/python3 -c 'import plistlib,sys; d=plistlib.load(open(sys.argv[1],\"rb\"));"
        "sys.stdout.buffer.write((d[\"strings\"][\"angles\"]+\"|\"+d[\"strings\"][\"ja\"]+\"|\"+"
        "str(d[\"numbers\"][\"min\"])).encode())' " +
        path);
    EXPECT_EQ(ja.out, "<tag> & </tag>|駅の出口 ☆ テスト|-9223372036854775808");
}

// plistutil converts our file to its binary form and back to XML; the result reads as the same tree.
TEST(PlistPeers, PlistutilReadsOurFilesIdentically) {
    testutil::TempDir dir;
    std::string path = dir.file("ours.plist");
    ASSERT_TRUE(eng::writePlist(path, sample()).ok());
    ASSERT_EQ(testutil::run("plistutil -i " + path + " -o " + dir.file("b.bin") + " -f bin").status, 0);
    // With no -o the XML goes to standard output, where run() collects it.
    auto xml = testutil::run("plistutil -i " + dir.file("b.bin") + " -f xml");
    ASSERT_EQ(xml.status, 0);
    auto back = eng::parsePlist(xml.out, "plistutil");
    ASSERT_TRUE(back.ok()) << back.error();
    // Compares trees, not bytes, as plistutil may lay out its XML differently.
    EXPECT_EQ(*back, sample());
}

}  // namespace
