// TMX maps: every layer encoding, tilesets, groups, objects and templates, Tiled's own examples, and bad
// files.
#include "engine/tmx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "data_util.h"
#include "engine/engine.h"

namespace {

const std::string kFixtures = std::string(ZARVA_TEST_DIR) + "/engine/fixtures/tmx/";

// Fatal gtest assertions need a void function, so a failed load is only recorded here and the
// caller gets an empty map. Callers therefore assert on counts or pointers before they index into
// the result.
eng::TmxMap loadOk(const std::string& path) {
    auto r = eng::loadTmx(path);
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? *r : eng::TmxMap{};
}

TEST(Tmx, EveryEncodingGivesTheSameGidsWithFlipBits) {
    eng::TmxMap m = loadOk(kFixtures + "encodings.tmx");
    // Twelve cells in row order, four to a row. The top three bits are flips: 0x80000003 is tile 3
    // with one flip, 0xE0000009 is tile 9 with all three.
    const std::vector<uint32_t> want = {1,          2, 0, 0x80000003, 4, 0x40000005,
                                        0x20000006, 7, 0, 0,          8, 0xE0000009};
    ASSERT_EQ(m.layers.size(), 6u);
    // The layers are looked up by name, so their order in the map does not matter, and the name in
    // each message tells which encoding went wrong.
    for (const char* name : {"csv", "xml", "base64", "zlib", "gzip", "zstd"}) {
        const eng::TmxLayer* l = m.layer(name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->gids, want) << name;
    }
    // Whichever layer stands first will do, as all six were just compared with the same list. Cell
    // (3, 2) is index 2 × 4 + 3 = 11, the value 0xE0000009, from which gid() gives 9 and rawGid()
    // would keep the flips.
    const eng::TmxLayer& l = m.layers[0];
    EXPECT_EQ(l.rawGid(3, 0), 0x80000003u);
    EXPECT_EQ(l.gid(3, 0), 3u);
    EXPECT_EQ(l.gid(3, 2), 9u);
    EXPECT_EQ(l.gid(2, 2), 8u);
    // One step past each side reads as an empty cell. Column 4 of row 0 needs its own check: as a
    // flat index it would be 4, a valid place that holds tile 4 of the next row. The first pair
    // spells out its type so that the bare braces after it can follow.
    for (auto [c, r] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {0, -1}}) EXPECT_EQ(l.rawGid(c, r), 0u);
}

TEST(Tmx, TilesetsPropertiesGroupsAndObjects) {
    eng::TmxMap m = loadOk(kFixtures + "station.tmx");
    EXPECT_EQ(m.file, kFixtures + "station.tmx");
    EXPECT_EQ(m.width, 10);
    EXPECT_EQ(m.tileHeight, 64);
    EXPECT_EQ(m.properties, (eng::Properties{{"bgm", "bgm_hall.mp3"}, {"note", "first line\nsecond line"}}));

    ASSERT_EQ(m.tilesets.size(), 2u);
    // The references into m.tilesets stay valid only while the vector is left alone. The owner
    // table below compares addresses, so it needs these very elements and not copies.
    const eng::TmxTileset& floor = m.tilesets[0];
    EXPECT_EQ(floor.firstGid, 11);
    EXPECT_EQ(floor.name, "floor");
    EXPECT_EQ(floor.image, kFixtures + "images/floor.png");  // relative to the .tsx
    EXPECT_EQ(floor.spacing, 2);
    EXPECT_EQ(floor.margin, 1);
    EXPECT_EQ(floor.columns, 10);  // worked out from the image when the file leaves it out
    EXPECT_EQ(floor.tileCount, 100);
    // Tile properties are keyed by the number within the tileset, not by gid: 5 here is gid 11 + 5
    // = 16 in the map.
    EXPECT_EQ(floor.tileProperties.at(5).at("walk"), "1");
    const eng::TmxTileset& marks = m.tilesets[1];
    EXPECT_EQ(marks.image, kFixtures + "images/marks.png");
    EXPECT_EQ(marks.tileProperties.at(2).at("kind"), "arrow");
    // The edges of each range: floor has 100 tiles from 11, so 110 is its last and 111 is the
    // first of marks. Gid 0 is an empty cell and 10 lies before the first tileset, so neither has
    // an owner. The last row shows that flip bits are dropped before the search.
    struct {
        uint32_t gid;
        const eng::TmxTileset* want;
    } owners[] = {{0, nullptr},  {10, nullptr}, {11, &floor},
                  {110, &floor}, {111, &marks}, {113 | eng::kFlipH, &marks}};
    for (auto& o : owners) EXPECT_EQ(m.tilesetFor(o.gid), o.want) << o.gid;

    ASSERT_EQ(m.layers.size(), 2u);
    const eng::TmxLayer* collision = m.layer("collision");
    ASSERT_NE(collision, nullptr);
    EXPECT_FALSE(collision->visible);
    // Cells at opposite corners, with neighbours in the same row, would show swapped columns and
    // rows or a shifted start.
    EXPECT_EQ(collision->gid(0, 0), 0u);
    EXPECT_EQ(collision->gid(1, 0), 12u);
    EXPECT_EQ(collision->gid(9, 9), 0u);
    EXPECT_EQ(collision->gid(8, 9), 109u);
    const eng::TmxLayer* deco = m.layer("object");  // inside the group "decoration"
    ASSERT_NE(deco, nullptr);
    EXPECT_TRUE(deco->visible);
    EXPECT_FLOAT_EQ(deco->opacity, 0.25f);
    EXPECT_EQ(deco->properties, (eng::Properties{{"zone", "north"}, {"depth", "layer"}}));
    // The layer stores the gid with its flip bit. Masking happens in gid(), so code that needs the
    // orientation must read rawGid().
    EXPECT_EQ(deco->rawGid(0, 0), 113u | eng::kFlipH);
    EXPECT_EQ(deco->gid(9, 9), 112u);

    ASSERT_EQ(m.groups.size(), 3u);
    EXPECT_EQ(m.groups[0].name, "board");
    EXPECT_FALSE(m.groups[0].visible);
    EXPECT_FLOAT_EQ(m.groups[0].opacity, 0.5f);
    EXPECT_EQ(m.groups[0].properties.at("depth"), "group");
    EXPECT_EQ(m.groups[0].objects.at(0).at("name"), "Platform 3 <north> & 駅");
    EXPECT_EQ(m.groups[0].objects.at(0).at("y"), "448");
    // A group without objects is still found and is merely empty, while an unknown name gives
    // null. The first operand keeps the second from following a null pointer.
    EXPECT_TRUE(m.group("event") && m.group("event")->objects.empty());
    EXPECT_EQ(m.group("nope"), nullptr);

    // The tile layer found above is also called "object". Layers and object groups are looked up
    // separately, so the shared name does not clash.
    const eng::TmxObjectGroup* g = m.group("object");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->properties.at("kind"), "things");
    using O = eng::TmxObject;
    // Objects hold their values as text under string keys. A type appears under both "type" and
    // "class", and both are empty when there is none. Only tile objects have "gid", and it keeps
    // its flip bits: 2147483761 is 0x80000000 + 113. The templated key is tile 5 of its tileset,
    // hence 11 + 5 = 16.
    std::vector<O> want = {
        {{"name", "star"},
         {"type", "item"},
         {"class", "item"},
         {"x", "128"},
         {"y", "512"},
         {"width", "64"},
         {"height", "64"},
         {"param", "1"}},
        {{"name", "block"},
         {"type", "pushable"},
         {"class", "pushable"},
         {"x", "192.5"},
         {"y", "255.25"},
         {"width", "64"},
         {"height", "64.5"}},
        {{"name", "gate"},
         {"type", ""},
         {"class", ""},
         {"x", "0"},
         {"y", "0"},
         {"width", "64"},
         {"height", "64"},
         {"gid", "2147483761"}},
        // From the template: its gid counts in the template's tileset, which the map numbers from 11.
        {{"name", "key"},
         {"type", "item"},
         {"class", "item"},
         {"x", "256"},
         {"y", "256"},
         {"width", "64"},
         {"height", "64"},
         {"gid", "16"},
         {"param", "8"},
         {"color", "red"}},
        {{"name", "spot"},
         {"type", ""},
         {"class", ""},
         {"x", "320"},
         {"y", "320"},
         {"width", "0"},
         {"height", "0"}},
    };
    // The count must match before the loop, which indexes both lists by the same number.
    ASSERT_EQ(g->objects.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(g->objects[i], want[i]) << i;
}

// Both arguments are pasted in unescaped, so callers pass complete attributes and well-formed
// elements, except where a broken document is the point.
std::string mapDoc(const std::string& attrs, const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.10\" " + attrs + ">\n" + body + "</map>\n";
}

// Two by two cells of 64 pixels: layer data must come to 4 gids, or 16 bytes once unpacked, and
// the map is 128 pixels high, the figure that object heights are turned over against.
const std::string kOrtho =
    "orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"64\" tileheight=\"64\"";

// The size repeats that of kOrtho, so a case built from the two differs from a good map only in
// the data element it passes.
std::string layer(const std::string& data) {
    return "<layer name=\"tile\" width=\"2\" height=\"2\">" + data + "</layer>";
}

// Each document has one thing wrong with it, so the cause found in the message can be traced to
// that one change.
TEST(Tmx, BadFilesGiveAnErrorNamingFileLayerAndCause) {
    // Packed gids take 4 bytes each. For the 4 cells of the test layer 64 bytes are 16 gids, too
    // many, 12 bytes are 3 gids, too few, and 16 zero bytes are exactly 4 empty cells.
    std::string tooMuch = testutil::zlibBase64(std::string(64, '\1'));
    std::string tooLittle = testutil::zlibBase64(std::string(12, '\1'));
    std::string good = testutil::zlibBase64(std::string(16, '\0'));
    // The same stream with its Adler-32 trailer changed (the last digit before the padding).
    std::string badSum = good;
    // The Adler-32 of sixteen zero bytes is 0x00100001, so the last digit carries part of its
    // final 1. Flipping the digit's lowest bit gives another valid base64 digit that turns that
    // byte into 0, so the text still decodes and only the checksum is wrong. It needs a stream
    // that ends in padding, as the '=' marks the place.
    badSum[badSum.find('=') - 1] ^= 1;
    // The tags balance, so the XML is well formed and only its depth is refused. With 100000
    // levels, a reader that followed them all by recursion before checking could run out of stack.
    std::string deepGroups;
    for (int i = 0; i < 100000; ++i) deepGroups += "<group>";
    for (int i = 0; i < 100000; ++i) deepGroups += "</group>";
    // The first text is cut at 120 characters, which falls right after the opening map tag, so the
    // element never closes. Five base64 digits are one too many for whole bytes, as a lone digit
    // carries 6 bits, while four digits decode cleanly to 3 bytes and fail only on size. The good
    // zlib data given as gzip or zstd fails because those formats start with other bytes.
    struct Case {
        std::string text;
        // Only a part of the message. Where it includes the layer, tileset or object, it also
        // checks that the error says where the trouble is.
        std::string cause;
    } cases[] = {
        {mapDoc(kOrtho, layer("<data encoding=\"csv\">1,2,3,4</data>")).substr(0, 120), "bad XML at byte"},
        {"<?xml version=\"1.0\"?><tileset/>", "root element is <tileset>, not <map>"},
        {mapDoc("orientation=\"isometric\" width=\"2\" height=\"2\" tilewidth=\"64\" tileheight=\"32\"", ""),
         "isometric maps are not supported"},
        {mapDoc("orientation=\"staggered\" width=\"2\" height=\"2\" tilewidth=\"64\" tileheight=\"32\"", ""),
         "staggered"},
        {mapDoc("orientation=\"hexagonal\" width=\"2\" height=\"2\" tilewidth=\"64\" tileheight=\"32\"", ""),
         "hexagonal"},
        {mapDoc(kOrtho + " infinite=\"1\"", ""), "infinite maps are not supported"},
        {mapDoc("orientation=\"orthogonal\" width=\"5000\" height=\"2\" tilewidth=\"64\" tileheight=\"64\"",
                ""),
         "map size 5000x2 is outside 1..1024"},
        {mapDoc("orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"0\" tileheight=\"64\"", ""),
         "bad tile size"},
        {mapDoc(kOrtho, "<layer name=\"tile\" width=\"2\" height=\"2\"/>"), "layer \"tile\": no <data>"},
        {mapDoc(kOrtho, layer("<data encoding=\"csv\">1,2,3</data>")),
         "layer \"tile\": wrong data size (3 of 4 cells)"},
        {mapDoc(kOrtho, layer("<data encoding=\"csv\">1,2,3,4,5</data>")),
         "wrong data size (more than 4 cells)"},
        {mapDoc(kOrtho, layer("<data encoding=\"csv\">1,x,3,4</data>")), "bad CSV data"},
        {mapDoc(kOrtho, layer("<data encoding=\"csv\">1,-2,3,4</data>")), "bad CSV data"},
        {mapDoc(kOrtho, layer("<data encoding=\"csv\">1,2,3,99999999999</data>")), "bad CSV data"},
        {mapDoc(kOrtho, layer("<data><tile gid=\"1\"/><tile gid=\"zz\"/><tile/><tile/></data>")),
         "bad tile gid \"zz\""},
        {mapDoc(kOrtho, layer("<data><tile/></data>")), "wrong data size (1 of 4 tiles)"},
        {mapDoc(kOrtho, layer("<data encoding=\"hex\">00</data>")),
         "layer \"tile\": unknown encoding \"hex\""},
        {mapDoc(kOrtho, layer("<data encoding=\"base64\" compression=\"lzma\">" + good + "</data>")),
         "unknown compression \"lzma\""},
        {mapDoc(kOrtho, layer("<data encoding=\"base64\">AAAA*AAA</data>")), "bad base64 data"},
        {mapDoc(kOrtho, layer("<data encoding=\"base64\">AAAAA</data>")), "bad base64 data (truncated)"},
        {mapDoc(kOrtho, layer("<data encoding=\"base64\">AAAA</data>")),
         "wrong data size (3 bytes for 4 cells)"},
        {mapDoc(kOrtho, layer("<data encoding=\"base64\" compression=\"zlib\">AAAAAAAAAAAA</data>")),
         "bad zlib stream (damaged)"},
        {mapDoc(kOrtho,
                layer("<data encoding=\"base64\" compression=\"zlib\">" + good.substr(0, 12) + "</data>")),
         "bad zlib stream (truncated)"},
        {mapDoc(kOrtho, layer("<data encoding=\"base64\" compression=\"zlib\">" + badSum + "</data>")),
         "bad zlib stream (damaged)"},
        {mapDoc(kOrtho, layer("<data encoding=\"base64\" compression=\"gzip\">" + good + "</data>")),
         "bad gzip stream"},
        {mapDoc(kOrtho, layer("<data encoding=\"base64\" compression=\"zstd\">" + good + "</data>")),
         "bad zstd stream"},
        {mapDoc(kOrtho, layer("<data encoding=\"base64\" compression=\"zlib\">" + tooMuch + "</data>")),
         "zlib data holds more than the layer"},
        {mapDoc(kOrtho, layer("<data encoding=\"base64\" compression=\"zlib\">" + tooLittle + "</data>")),
         "wrong data size (12 bytes for 4 cells)"},
        {mapDoc(kOrtho, layer("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\"/></data>")), "chunked data"},
        {mapDoc(kOrtho, "<tileset firstgid=\"1\" source=\"nowhere/floor.tsx\"/>"),
         "tileset \"nowhere/floor.tsx\": missing file /maps/nowhere/floor.tsx"},
        {mapDoc(kOrtho, "<objectgroup name=\"object\"><object template=\"none.tx\"/></objectgroup>"),
         "object group \"object\": template \"none.tx\": missing file /maps/none.tx"},
        {mapDoc(kOrtho, deepGroups), "groups nested deeper than 32"},
        // What the game does not draw is refused, never shown as a blank or a wrong picture.
        {mapDoc(kOrtho, "<imagelayer id=\"6\" name=\"sky\"><image source=\"sky.png\"/></imagelayer>"),
         "image layer \"sky\": image layers are not supported"},
        {mapDoc(kOrtho, "<group name=\"g\"><imagelayer name=\"sky\"/></group>"), "image layer \"sky\""},
        {mapDoc(kOrtho, "<layer name=\"t\" tintcolor=\"red\"/>"),
         "layer \"t\": tintcolor \"red\" is no colour"},
        {mapDoc(kOrtho,
                "<objectgroup name=\"object\"><object id=\"7\" name=\"star\" x=\"nan\" y=\"0\"/>"
                "</objectgroup>"),
         "object group \"object\": object \"star\" (id 7): x \"nan\" is not a finite number"},
        {mapDoc(kOrtho,
                "<objectgroup name=\"enemy\"><object id=\"2\" name=\"ghost\" x=\"0\" y=\"-inf\"/>"
                "</objectgroup>"),
         "object \"ghost\" (id 2): y \"-inf\""},
        {mapDoc(kOrtho,
                "<objectgroup name=\"event\"><object id=\"3\" name=\"warp\" width=\"1e300\"/>"
                "</objectgroup>"),
         "object \"warp\" (id 3): width \"1e300\""},
        {mapDoc(kOrtho,
                "<objectgroup name=\"event\"><object id=\"4\" name=\"warp\" height=\"99999999999\"/>"
                "</objectgroup>"),
         "height \"99999999999\""},
        {mapDoc(kOrtho, "<objectgroup name=\"event\"><object id=\"5\" x=\"12px\"/></objectgroup>"),
         "object \"\" (id 5): x \"12px\""},
    };
    for (const Case& c : cases) {
        // The path names no real file. It serves as the start of messages and as the base for
        // relative sources: nowhere/floor.tsx is looked for as /maps/nowhere/floor.tsx.
        auto r = eng::parseTmx(c.text, "/maps/3000.tmx");
        ASSERT_FALSE(r.ok()) << c.cause;
        // With a start position of 0, rfind can match only at the very beginning, so this checks
        // that the message starts with the map's path.
        EXPECT_EQ(r.error().rfind("/maps/3000.tmx: ", 0), 0u) << r.error();
        EXPECT_NE(r.error().find(c.cause), std::string::npos) << r.error();
    }
    // Fractions and negative places (an object just off the map's edge) load as before.
    EXPECT_TRUE(eng::parseTmx(mapDoc(kOrtho,
                                     "<objectgroup name=\"object\"><object x=\"-64\" y=\"12.5\" "
                                     "width=\"64.25\" height=\"1e2\"/></objectgroup>"),
                              "/maps/ok.tmx")
                    .ok());
    // The untouched stream loads, which shows that the cases built from it above fail through
    // their one change and not through the stream itself.
    EXPECT_TRUE(eng::parseTmx(mapDoc(kOrtho, layer("<data encoding=\"base64\" compression=\"zlib\">" + good +
                                                   "</data>")),
                              "/maps/ok.tmx")
                    .ok());
    // Reading from disk reports in the same form as parsing: the path first, then the cause.
    EXPECT_NE(eng::loadTmx("/nonexistent/3000.tmx").error().find("/nonexistent/3000.tmx: missing file"),
              std::string::npos);
}

// A property named like a built-in key never replaces the object's geometry; of a property given twice the
// later wins; keys come back in order and a missing one is missing.
TEST(Tmx, ObjectKeysWinOverPropertiesOfTheSameName) {
    const std::string group =
        "<objectgroup name=\"object\"><object name=\"star\" x=\"64\" y=\"0\" width=\"64\" height=\"64\">"
        "<properties><property name=\"x\" value=\"9\"/><property name=\"param\" value=\"1\"/>"
        "<property name=\"name\" value=\"other\"/><property name=\"param\" value=\"2\"/>"
        "<property name=\"\" value=\"blank\"/></properties></object></objectgroup>";
    auto m = eng::parseTmx(mapDoc(kOrtho, group), "/maps/keys.tmx");
    ASSERT_TRUE(m.ok()) << m.error();
    const eng::TmxObject& o = m->groups.at(0).objects.at(0);
    // The stored y runs up from the map's bottom to the object's lower edge: 128 − 0 − 64 = 64.
    // The object's own x of 64 stands against the property's 9, and a property with an empty name
    // is kept under the empty key.
    EXPECT_EQ(o, (eng::TmxObject{{"", "blank"},
                                 {"class", ""},
                                 {"height", "64"},
                                 {"name", "star"},
                                 {"param", "2"},
                                 {"type", ""},
                                 {"width", "64"},
                                 {"x", "64"},
                                 {"y", "64"}}));
    std::vector<std::string> keys;
    for (const auto& [k, v] : o) keys.push_back(k);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(o.find("gid"), o.end());
    EXPECT_EQ(o.count("param"), 1u);
    // "go" would sort between "class" and "height", so a lookup by position that did not compare
    // the key it landed on would hand back the height.
    EXPECT_THROW((void)o.at("go"), std::out_of_range);
}

// Every prefix of a real map and every changed byte of its packed layers: an error or a map, never a crash.
TEST(Tmx, TruncatedAndCorruptedCopiesNeverCrash) {
    for (const char* name : {"encodings.tmx", "station.tmx"}) {
        std::string text = testutil::readText(kFixtures + name);
        ASSERT_FALSE(text.empty());
        // Steps of 7 keep the run short while the cuts still fall inside tags, attributes and
        // data. It starts from the empty text. A cut near the end may lose nothing that matters,
        // so success is accepted as well as an error with the right start.
        for (size_t n = 0; n < text.size(); n += 7) {
            auto r = eng::parseTmx(text.substr(0, n), kFixtures + name);
            EXPECT_TRUE(r.ok() || r.error().rfind(kFixtures + name + ": ", 0) == 0) << r.error();
        }
    }
    std::string text = testutil::readText(kFixtures + "encodings.tmx");
    // Starts at the zlib layer and runs to the end of the text, so tag and attribute names after
    // that point are changed too, as well as the packed data.
    size_t from = text.find("name=\"zlib\"");
    for (size_t i = from; i < text.size(); ++i) {
        // Punctuation and spaces are left alone, which keeps the markup's shape. The cast is
        // needed because isalnum is undefined for negative values, which bytes outside ASCII can
        // have in a plain char.
        if (!std::isalnum(static_cast<unsigned char>(text[i]))) continue;
        std::string bad = text;
        // An A becomes B and anything else becomes A, so the byte is sure to change.
        bad[i] = bad[i] == 'A' ? 'B' : 'A';
        auto r = eng::parseTmx(bad, "e.tmx");
        EXPECT_TRUE(r.ok() || r.error().rfind("e.tmx: ", 0) == 0) << r.error();
    }
}

TEST(Tmx, BrokenTilesetsAndTemplatesOnDisk) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir.file("sets"));
    dir.write("sets/bad.tsx", "<tileset name=\"x\"");
    dir.write("sets/wrong.tsx", "<map/>");
    dir.write("a.tmx", mapDoc(kOrtho, "<tileset firstgid=\"1\" source=\"sets/bad.tsx\"/>"));
    dir.write("b.tmx", mapDoc(kOrtho, "<tileset firstgid=\"1\" source=\"sets/wrong.tsx\"/>"));
    // This map lists only sets/ok.tsx, while its template counts its gid in sets/other.tsx. That
    // second tileset is not written to disk, and the load is still expected to succeed.
    dir.write("c.tmx", mapDoc(kOrtho,
                              "<tileset firstgid=\"1\" source=\"sets/ok.tsx\"/>"
                              "<objectgroup name=\"o\"><object template=\"t.tx\"/></objectgroup>"));
    dir.write("sets/ok.tsx", "<tileset name=\"ok\" tilewidth=\"64\" tileheight=\"64\"/>");
    // Gid 3 has a meaning only in the template's own tileset. Carried over unchanged, it would
    // point at a tile of sets/ok.tsx, which the map also numbers from 1.
    dir.write("t.tx",
              "<template><tileset firstgid=\"1\" source=\"sets/other.tsx\"/><object gid=\"3\" width=\"64\" "
              "height=\"64\"/>"
              "</template>");
    struct {
        const char* file;
        std::string cause;
    } cases[] = {
        {"a.tmx", "tileset \"sets/bad.tsx\": " + dir.file("sets/bad.tsx") + ": bad XML"},
        {"b.tmx", "root element is <map>, not <tileset>"},
    };
    for (auto& c : cases) {
        auto r = eng::loadTmx(dir.file(c.file));
        ASSERT_FALSE(r.ok()) << c.file;
        EXPECT_NE(r.error().find(c.cause), std::string::npos) << r.error();
    }
    // Tiled saves a tile template's instance without adding the template's tileset to the map: the object
    // loads, placed by its lower edge as a tile object, without a gid the map cannot number.
    auto c = eng::loadTmx(dir.file("c.tmx"));
    ASSERT_TRUE(c.ok()) << c.error();
    // Losing the gid does not turn it into a plain object. A tile object is placed by its lower
    // edge, 128 − 0 = 128, whereas a plain one of the same size would come to 128 − 0 − 64 = 64.
    const eng::TmxObject& o = c->groups.at(0).objects.at(0);
    EXPECT_FALSE(o.contains("gid"));
    EXPECT_EQ(o.at("y"), "128");  // y 0 is its lower edge, at the top of the two-cell map
}

// Hostile numbers and paths in tilesets: refused at load with the file and the attribute (the sums and
// products a tile's place is computed from would overflow), and paths out of the resource folders refused.
TEST(Tmx, TilesetNumbersAreBoundedAndPathsStayInsideTheResourceFolders) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir.file("root/map-2x"));
    // The roots belong to the shared engine and decide which paths count as inside, so they are
    // set before the first load and undone by the reset at the end.
    eng::files().setRoots({dir.file("root")});
    // An empty file is enough, as the first case loads with it: the size comes from the image
    // element and no pixels are needed.
    dir.write("root/pics.png", "");
    // The default picture lies one folder above map-2x, which is the root itself and so still
    // inside. One more step up, as in ../../x.tsx, leaves it.
    auto tileset = [](const std::string& attrs, const std::string& image = "../pics.png") {
        return "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"64\" " + attrs +
               "><image source=\"" + image + "\" width=\"512\" height=\"512\"/></tileset>";
    };
    const std::string file = dir.file("root/map-2x/m.tmx");
    // The highest firstgid is 536870911, or 2^29 − 1, because the three bits from 2^29 up are the
    // flips. A tileset that starts at 536870000 loads, although the layer's gids 1 to 4 then lie
    // before it and belong to no tileset.
    struct Case {
        std::string tileset;
        std::string cause;  // "" loads
    } cases[] = {
        {tileset("spacing=\"2\" margin=\"1\""), ""},  // a picture in the root, beside the map's folder
        {tileset("margin=\"2147483647\""), file + ": tileset \"t\": margin 2147483647 is outside 0..4096"},
        {tileset("spacing=\"2147483600\""), "spacing 2147483600 is outside 0..4096"},
        {tileset("tilecount=\"-5\""), "tilecount -5 is outside 0..1048576"},
        {"<tileset firstgid=\"536870000\" name=\"t\" tilewidth=\"64\" tileheight=\"64\"/>", ""},
        {"<tileset firstgid=\"536870912\" name=\"t\"/>", "firstgid 536870912 is outside 1..536870911"},
        {tileset("", "../../../../../../etc/passwd"),
         "tileset image \"../../../../../../etc/passwd\" lies outside the resource folders; refused"},
        {tileset("", "/proc/self/environ"), "tileset image \"/proc/self/environ\" lies outside"},
        {"<tileset firstgid=\"1\" source=\"../../x.tsx\"/>", "tileset \"../../x.tsx\" lies outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tileset);
        // Every case overwrites the same map, so file stays the same path throughout and the roots
        // need setting only once.
        dir.write("root/map-2x/m.tmx",
                  mapDoc(kOrtho, c.tileset + layer("<data encoding=\"csv\">1,2,3,4</data>")));
        auto r = eng::loadTmx(file);
        // An empty cause stands for a map that must load. The error is read only after a failure.
        EXPECT_EQ(r.ok(), c.cause.empty()) << (r.ok() ? "" : r.error());
        if (!r.ok()) {
            EXPECT_NE(r.error().find(c.cause), std::string::npos) << r.error();
        }
    }
    // Leaves no roots behind that point into the temporary folder, which is removed when the test
    // ends.
    eng::resetEngine();
}

// The examples Debian's tiled package ships, copied and unpacked; the orthogonal ones load, the others are
// refused.
class TmxTiledExamples : public ::testing::Test {
  protected:
    // Runs once for the whole suite, as copying and unpacking for each test would be slow. The
    // work is done on a copy because gunzip replaces each packed file with its unpacked one. It
    // needs the tiled package's examples on the machine, and find and gunzip on the path.
    static void SetUpTestSuite() {
        dir_ = new testutil::TempDir;
        std::filesystem::copy("/usr/share/doc/tiled/examples", dir_->file("ex"),
                              std::filesystem::copy_options::recursive);
        ASSERT_EQ(testutil::run("find " + dir_->file("ex") + " -name '*.gz' -exec gunzip {} +").status, 0);
    }
    // The folder is held by a pointer so that it goes when the suite ends and not at program exit.
    static void TearDownTestSuite() { delete dir_; }
    // The examples' folder is the resource root, as the game's content folder is: their maps reach
    // pictures in sibling folders.
    static eng::TmxMap load(const std::string& name) {
        // Set again on every call, so a load does not depend on the roots that an earlier test
        // left or reset.
        eng::files().setRoots({dir_->file("ex")});
        return loadOk(dir_->file("ex/" + name));
    }
    static testutil::TempDir* dir_;
};
testutil::TempDir* TmxTiledExamples::dir_ = nullptr;

TEST_F(TmxTiledExamples, OrthogonalMapsLoadAndReadRight) {
    eng::TmxMap desert = load("desert.tmx");
    EXPECT_EQ(desert.width, 40);
    EXPECT_EQ(desert.tileWidth, 32);
    ASSERT_EQ(desert.tilesets.size(), 1u);
    EXPECT_EQ(desert.tilesets[0].name, "Desert");
    EXPECT_EQ(desert.tilesets[0].spacing, 1);
    EXPECT_EQ(desert.tilesets[0].tileCount, 48);
    EXPECT_EQ(desert.tilesets[0].image, dir_->file("ex/tmw_desert_spacing.png"));
    ASSERT_NE(desert.layer("Ground"), nullptr);
    // 40 columns by 40 rows.
    EXPECT_EQ(desert.layer("Ground")->gids.size(), 1600u);
    EXPECT_EQ(desert.layer("Ground")->gid(0, 0), 30u);

    eng::TmxMap outside = load("orthogonal-outside.tmx");
    EXPECT_EQ(outside.properties.at("enemyTint"), "#ffa33636");
    EXPECT_EQ(outside.layer("Ground")->gid(1, 0), 271u);
    EXPECT_EQ(outside.tilesets[0].image, dir_->file("ex/buch-outdoor.png"));
    const eng::TmxObjectGroup* objects = outside.group("Objects");
    ASSERT_NE(objects, nullptr);
    // Objects 0, 7 and 27 are read below, so a shorter list must stop the test here.
    ASSERT_EQ(objects->objects.size(), 29u);
    const eng::TmxObject& maggots = objects->objects[0];
    EXPECT_EQ(maggots.at("name"), "maggots");
    EXPECT_EQ(maggots.at("type"), "location");
    EXPECT_EQ(maggots.at("x"), "435");
    EXPECT_EQ(maggots.at("y"), "323");  // 31 × 16 − 74 − 99
    EXPECT_EQ(maggots.at("spawncount"), "5");
    EXPECT_EQ(maggots.at("spawntype"), "maggot");
    const eng::TmxObject& flipped = objects->objects[7];  // a flipped tile object
    // Equals 0x80000000 + 282, tile 282 flipped horizontally. As a tile object its y is the lower
    // edge already, so the next line subtracts no height, unlike the plain object above.
    EXPECT_EQ(flipped.at("gid"), "2147483930");
    EXPECT_EQ(flipped.at("y"), "260.667");  // 496 − 235.333
    const eng::TmxObject& sign = objects->objects[27];
    EXPECT_EQ(sign.at("class"), "Sign");
    EXPECT_EQ(sign.at("text"), "East West");

    eng::TmxMap island = load("rpg/island.tmx");
    EXPECT_EQ(island.layers.size(), 3u);
    EXPECT_EQ(island.layer("Ground")->gid(0, 0), 149u);
    const eng::TmxObjectGroup* spots = island.group("Objects");
    ASSERT_NE(spots, nullptr);
    ASSERT_EQ(spots->objects.size(), 3u);
    EXPECT_EQ(spots->objects[0].at("name"), "Starting Point");
    EXPECT_EQ(spots->objects[0].at("y"), "280.333");  // a point: 47 × 16 − 471.667
    EXPECT_EQ(spots->objects[1].at("y"), "496");

    eng::TmxMap sewers = load("sewers.tmx");
    EXPECT_FLOAT_EQ(sewers.layer("Top")->opacity, 0.49f);
    EXPECT_EQ(sewers.layer("Top")->gid(36, 0), 54u);

    eng::TmxMap walls = load("perspective_walls.tmx");
    // The key 13 is the tile's number within its tileset, not a gid.
    EXPECT_EQ(walls.tilesets[0].tileProperties.at(13).at("door"), "true");
    EXPECT_EQ(walls.layer("Walls")->gid(6, 11), 5u);

    // The map is a temporary that lives to the end of this statement, so the pointer from layer()
    // may be used here but must not be kept for later lines.
    EXPECT_FALSE(load("sewer_automap/rule_002.tmx").layer("Output_Ground")->visible);
    EXPECT_EQ(load("sewer_automap/rule_001.tmx").properties.at("AutomappingRadius"), "3");

    eng::TmxMap sandbox = load("sticker-knight/map/sandbox.tmx");
    // Points into sandbox, which must stay alive and unchanged while it is used. The search covers
    // all groups, the last match wins, and at() throws should an object have no name key.
    const eng::TmxObject* hero = nullptr;
    for (const auto& g : sandbox.groups) {
        for (const auto& o : g.objects) {
            if (o.at("name") == "hero") hero = &o;
        }
    }
    ASSERT_NE(hero, nullptr);  // from templates/hero.tx
    EXPECT_EQ(hero->at("type"), "hero");
    EXPECT_EQ(hero->at("gid"), "22");
    EXPECT_EQ(hero->at("x"), "45");
    // A tile object again: the height of 160 checked next is not subtracted from y.
    EXPECT_EQ(hero->at("y"), "460.5");  // 45 × 32 − 979.5
    EXPECT_EQ(hero->at("height"), "160");
    EXPECT_FALSE(sandbox.group("parallax")->objects.empty());
    EXPECT_FALSE(load("sticker-knight/map/sandbox2.tmx").group("bounds")->visible);
}

// The whole message is compared here, not just a part, so changing its wording means changing
// these strings too.
TEST_F(TmxTiledExamples, OtherOrientationsAreRefused) {
    struct {
        const char* file;
        const char* cause;
    } cases[] = {
        {"isometric_grass_and_water.tmx", "isometric maps are not supported (only orthogonal)"},
        {"isometric_staggered_grass_and_water.tmx", "staggered maps are not supported (only orthogonal)"},
        {"hexagonal-mini.tmx", "hexagonal maps are not supported (only orthogonal)"},
        {"test_hexagonal_tile_60x60x30.tmx", "hexagonal maps are not supported (only orthogonal)"},
    };
    for (auto& c : cases) {
        std::string path = dir_->file(std::string("ex/") + c.file);
        auto r = eng::loadTmx(path);
        // Must stop the test on an unexpected success, because error() is read next.
        ASSERT_FALSE(r.ok()) << c.file;
        EXPECT_EQ(r.error(), path + ": " + c.cause);
    }
}

}  // namespace
