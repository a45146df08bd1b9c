// Map pictures: every shipped map, and a small map of flips, opacities and a spaced tileset, drawn by our
// renderer and by Tiled's own rasterizer agree pixel for pixel within rounding; the command's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <thread>

#include "engine/data_util.h"
#include "engine/engine.h"
#include "host/render_map.h"

namespace {

namespace fs = std::filesystem;

const std::string kShippedMaps = std::string(ZARVA_BINARY_DIR) + "/content/map-2x";

// A channel may differ by this much: blending rounds differently in the two renderers.
constexpr int kTolerance = 8;
// The largest share of differing pixels a map may have. Both sides copy the same texels at one pixel per
// map pixel, so a sound renderer differs in nothing beyond rounding; one wrong tile is already 0.06 % of
// the largest map (and of the world map with its small tiles), so the bar sits well below that.
constexpr double kMaxShare = 0.0001;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::error_code ec;
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && fs::exists(fs::path(dir) / program, ec)) return true;
    return false;
}

// Straight-alpha pixels: where both are (almost) see-through their colours do not matter.
bool differs(const uint8_t* a, const uint8_t* b) {
    if (a[3] <= kTolerance && b[3] <= kTolerance) return false;
    for (int c = 0; c < 4; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > kTolerance) return true;
    return false;
}

struct Comparison {
    long differing = 0;
    int firstX = -1, firstY = -1;
    double share = 0;
};

Comparison compare(const eng::Image& ours, const eng::Image& theirs) {
    Comparison c;
    for (int y = 0; y < ours.height; ++y) {
        for (int x = 0; x < ours.width; ++x) {
            const size_t at = (size_t(y) * ours.width + x) * 4;
            if (!differs(&ours.rgba[at], &theirs.rgba[at])) continue;
            if (c.differing++ == 0) c.firstX = x, c.firstY = y;
        }
    }
    c.share = double(c.differing) / std::max(1.0, double(ours.width) * ours.height);
    return c;
}

// Tileset of four 16-pixel tiles, a 2-pixel margin and 3-pixel gaps filled with magenta, so that a wrong
// offset shows. Every tile is lopsided (red grows rightwards, green downwards) so that each flip shows;
// the last is see-through.
eng::Image spacedTileset() {
    constexpr int kTile = 16, kMargin = 2, kSpacing = 3, kSide = 2 * kMargin + 2 * kTile + kSpacing;
    eng::Image img{kSide, kSide, std::vector<uint8_t>(size_t(kSide) * kSide * 4)};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * kSide + x) * 4];
            p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 255;
            const int tx = (x - kMargin) % (kTile + kSpacing), ty = (y - kMargin) % (kTile + kSpacing);
            if (x < kMargin || y < kMargin || tx >= kTile || ty >= kTile) continue;
            const int tile = (y - kMargin) / (kTile + kSpacing) * 2 + (x - kMargin) / (kTile + kSpacing);
            p[0] = uint8_t(30 + tx * 14), p[1] = uint8_t(30 + ty * 14), p[2] = uint8_t(40 + tile * 60);
            p[3] = tile == 3 ? 120 : 255;
        }
    }
    return img;
}

// Row 0 and 1: tiles 1 and 2 under all eight flip combinations; row 2: the other tiles and empty cells.
// Over them a half-opaque layer, a group that halves its layer again, and a hidden layer that must not show.
constexpr const char* kFlipMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="8" height="3" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="spaced" tilewidth="16" tileheight="16" spacing="3" margin="2" tilecount="4" columns="2">
  <image source="spaced.png" width="39" height="39"/>
 </tileset>
 <layer id="1" name="flips" width="8" height="3">
  <data encoding="csv">
1,2147483649,1073741825,536870913,3221225473,2684354561,1610612737,3758096385,
2,2147483650,1073741826,536870914,3221225474,2684354562,1610612738,3758096386,
3,2684354563,4,3758096388,0,0,3,4
</data>
 </layer>
 <layer id="2" name="half" width="8" height="3" opacity="0.5">
  <data encoding="csv">
0,0,0,3,0,4,0,0,
4,0,0,0,0,0,0,0,
0,0,0,0,2,2147483652,0,0
</data>
 </layer>
 <group id="3" name="faint" opacity="0.5">
  <layer id="4" name="quarter" width="8" height="3">
   <data encoding="csv">
0,0,0,0,0,0,0,2,
0,0,0,0,0,0,0,0,
0,0,0,0,0,2,3,4
</data>
  </layer>
 </group>
 <layer id="5" name="hidden" width="8" height="3" visible="0">
  <data encoding="csv">
1,1,1,1,1,1,1,1,
1,1,1,1,1,1,1,1,
1,1,1,1,1,1,1,1
</data>
 </layer>
</map>
)";

// What Tiled may write that the station's maps do not use: a tileset that leaves out its picture's size,
// its tile count and its columns (the picture tells them) and shifts its tiles, under a faded layer.
constexpr const char* kOffsetMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="bare" tilewidth="16" tileheight="16" spacing="3" margin="2">
  <tileoffset x="5" y="-3"/>
  <image source="spaced.png"/>
 </tileset>
 <layer id="1" name="shifted" width="4" height="3" opacity="0.75">
  <data encoding="csv">
1,2,3,0,
0,4,1,2,
2,0,2147483649,1
</data>
 </layer>
</map>
)";

struct Job {
    std::string map;     // the .tmx file our renderer draws
    std::string name;    // for the report
    std::string bare;    // its copy without object groups, for Tiled
    std::string theirs;  // where Tiled's picture goes
    int status = -1;     // the rasterizer's exit status
};

// The map's text without its object groups: Tiled draws the groups as outlines and ours never does, and
// hiding them by name would also hide the tile layer that shares a name with one ("object").
std::string withoutGroups(const std::string& text) {
    std::string out;
    size_t at = 0;
    for (size_t open; (open = text.find("<objectgroup", at)) != std::string::npos;) {
        out.append(text, at, open - at);
        const size_t head = text.find('>', open);
        if (head == std::string::npos) return out;
        const size_t close = text[head - 1] == '/' ? head + 1 : text.find("</objectgroup>", head);
        if (close == std::string::npos) return out;
        at = text[head - 1] == '/' ? close : close + std::string("</objectgroup>").size();
    }
    return out.append(text, at);
}

std::string rasterizeCommand(const Job& job) {
    return "QT_QPA_PLATFORM=offscreen tmxrasterizer --no-smoothing '" + job.bare + "' '" + job.theirs +
           "' >/dev/null 2>&1";
}

// The flip map and its tileset in a fresh folder, and a fresh engine.
class MapRender : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::resetEngine();
        eng::device().setQuiet(true);
        ASSERT_TRUE(eng::savePng(spacedTileset(), dir.file("spaced.png")));
        dir.write("flips.tmx", kFlipMap);
        dir.write("offsets.tmx", kOffsetMap);
    }
    void TearDown() override { eng::resetEngine(); }
    testutil::TempDir dir;
};

TEST_F(MapRender, CommandWritesThePictureAndRefusesWhatItCannotDraw) {
    host::Options o;
    o.renderMap = dir.file("flips.tmx");
    o.renderOut = dir.file("out.png");
    std::ostringstream err;
    ASSERT_EQ(host::renderMapCommand(o, err), 0) << err.str();
    eng::Result<eng::Image> written = eng::loadImage(o.renderOut);
    eng::Result<eng::Image> drawn = host::renderMap(o.renderMap);
    ASSERT_TRUE(written && drawn);
    EXPECT_EQ(written->rgba, drawn->rgba);
    EXPECT_EQ(written->width, 8 * 16);

    // With every shown layer hidden nothing is left.
    eng::Result<eng::Image> bare = host::renderMap(o.renderMap, {"flips", "half", "quarter"});
    ASSERT_TRUE(bare) << bare.error();
    EXPECT_TRUE(std::all_of(bare->rgba.begin(), bare->rgba.end(), [](uint8_t v) { return v == 0; }));

    struct Case {
        std::string map;
        std::vector<std::string> hidden;
        std::string out;
        const char* says;
    };
    std::string vast = kFlipMap;
    // 1024 cells of 64 pixels: the widest map that loads, wider than a picture may be.
    vast.replace(vast.find("width=\"8\""), 9, "width=\"1024\"");
    dir.write("vast.tmx", vast.replace(vast.find("tilewidth=\"16\""), 14, "tilewidth=\"64\""));
    const Case cases[] = {
        {dir.file("none.tmx"), {}, dir.file("a.png"), "none.tmx"},
        {dir.file("vast.tmx"), {}, dir.file("d.png"), "too large to draw"},
        {dir.file("flips.tmx"), {"flip"}, dir.file("b.png"), "no tile layer \"flip\""},
        {dir.file("flips.tmx"), {}, dir.file("no/such/dir/c.png"), "c.png"},
    };
    for (const Case& c : cases) {
        o.renderMap = c.map, o.hideLayers = c.hidden, o.renderOut = c.out;
        std::ostringstream e;
        EXPECT_EQ(host::renderMapCommand(o, e), 1) << c.says;
        const std::string said = e.str();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_FALSE(fs::exists(c.out)) << c.out;
    }
}

// Tiled 1.9's layer tint, which the installed rasterizer does not draw: each channel of a tile times the
// tint, a group's tint times its layer's.
TEST_F(MapRender, TintMultipliesTheLayersTiles) {
    std::string tinted = kFlipMap;
    auto swap = [&tinted](const std::string& from, const std::string& to) {
        tinted.replace(tinted.find(from), from.size(), to);
    };
    swap("<layer id=\"1\" name=\"flips\"",
         "<group name=\"g\" tintcolor=\"#ff8080\"><layer id=\"1\" name=\"flips\" tintcolor=\"#80ffff00\"");
    swap("</layer>", "</layer></group>");
    dir.write("tinted.tmx", tinted);
    eng::Result<eng::Image> plain = host::renderMap(dir.file("flips.tmx"), {"half", "quarter"});
    eng::Result<eng::Image> tint = host::renderMap(dir.file("tinted.tmx"), {"half", "quarter"});
    ASSERT_TRUE(plain && tint) << plain.error() << tint.error();
    // The top-left pixel of tile 1, opaque: red stays, green halves, blue goes; drawn at half opacity.
    const uint8_t *p = &plain->rgba[0], *t = &tint->rgba[0];
    EXPECT_NEAR(t[0], p[0], 2);
    EXPECT_NEAR(t[1], p[1] * 128 / 255, 2);
    EXPECT_EQ(t[2], 0);
    EXPECT_NEAR(t[3], 128, 2);
}

// A map named without a folder is in the current one: its tileset beside it is no file from elsewhere.
TEST_F(MapRender, AMapNamedWithoutAFolderFindsItsTileset) {
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    eng::Result<eng::Image> bare = host::renderMap("offsets.tmx");
    eng::Result<eng::Image> dotted = host::renderMap("./offsets.tmx");
    fs::current_path(before);
    ASSERT_TRUE(bare) << bare.error();
    ASSERT_TRUE(dotted) << dotted.error();
    EXPECT_EQ(bare->rgba, dotted->rgba);
}

TEST_F(MapRender, OursAgreesWithTiledOnEveryMap) {
    if (!onPath("tmxrasterizer")) GTEST_SKIP() << "tmxrasterizer is not installed (Debian package tiled)";

    std::vector<Job> jobs{
        {dir.file("flips.tmx"), "flips", dir.file("flips.tmx"), dir.file("flips-tiled.png")},
        {dir.file("offsets.tmx"), "offsets", dir.file("offsets.tmx"), dir.file("offsets-tiled.png")}};
    for (const auto& e : fs::directory_iterator(kShippedMaps)) {
        const std::string name = e.path().stem().string(), file = e.path().filename().string();
        if (e.path().extension() == ".png") fs::copy_file(e.path(), dir.file(file));
        if (e.path().extension() != ".tmx") continue;
        dir.write(file, withoutGroups(testutil::readText(e.path().string())));
        jobs.push_back({e.path().string(), name, dir.file(file), dir.file(name + "-tiled.png")});
    }
    std::sort(jobs.begin() + 2, jobs.end(), [](const Job& a, const Job& b) { return a.name < b.name; });
    ASSERT_GE(jobs.size(), 30u) << "the shipped maps are missing from " << kShippedMaps;

    // The rasterizers run side by side while our own renderer, which needs the one engine context, draws
    // on this thread.
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned i = 0; i < n; ++i) {
        workers.emplace_back([&] {
            for (size_t j; (j = next++) < jobs.size();)
                jobs[j].status = testutil::run(rasterizeCommand(jobs[j])).status;
        });
    }
    std::vector<eng::Result<eng::Image>> ours;
    for (const Job& job : jobs) ours.push_back(host::renderMap(job.map));
    for (std::thread& t : workers) t.join();

    std::ostringstream report;
    report << std::fixed << std::setprecision(4);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        SCOPED_TRACE(job.name);
        ASSERT_TRUE(ours[i]) << ours[i].error();
        ASSERT_EQ(job.status, 0) << "tmxrasterizer failed on " << job.map;
        eng::Result<eng::Image> theirs = eng::loadImage(job.theirs);
        ASSERT_TRUE(theirs) << theirs.error();
        ASSERT_EQ(theirs->width, ours[i]->width);
        ASSERT_EQ(theirs->height, ours[i]->height);
        const Comparison c = compare(*ours[i], *theirs);
        report << "  " << job.name << ": " << c.share * 100 << " % (" << c.differing << " pixels)\n";
        EXPECT_LE(c.share, kMaxShare)
            << c.differing << " pixels differ, the first at (" << c.firstX << ", " << c.firstY << ")";
    }
    std::cout << "Differing pixels, ours against Tiled's:\n" << report.str();
}

}  // namespace
