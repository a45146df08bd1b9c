// The GL ES backend against the software rasteriser on whole scenes of the game: each scene shot headless
// with --renderer soft and --renderer gl (Mesa's software GL, no window) and compared pixel by pixel; a
// lost context made again in the middle of a game scene; no GL at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/gles/egl_context.h"
#include "engine/image.h"
#include "engine/png_write.h"
#include "flows/puzzles_flow.h"

using flows::ScriptRun;
using namespace flows::puzzles;

namespace {

// A channel may differ by this much: GL blends and interpolates colours in its own rounding.
constexpr int kLevels = 2;
// The share of pixels allowed beyond it (0.05 %, 363 of a frame): where a picture drawn at a scale that is
// not whole has a texel edge within a hair of a row of pixel centres, GL's interpolation and ours may take
// the texels on either side (one row of the game's title label, 93 pixels, in every game scene).
constexpr double kBeyondShare = 0.0005;

std::string replayHead(int lines) {
    std::ifstream in(std::string(ZARVA_TEST_DIR) + "/../replays/story-en.txt");
    std::string out, line;
    for (int i = 0; i < lines && std::getline(in, line); ++i) out += line + "\n";
    return out;
}

std::string replayTo(const std::string& mark) {
    std::ifstream in(std::string(ZARVA_TEST_DIR) + "/../replays/story-en.txt");
    std::string out, line;
    while (std::getline(in, line) && line != "# picture: " + mark) out += line + "\n";
    return out;
}

struct Scene {
    const char* name;
    std::function<void(const ScriptRun&)> save;  // a save to start from, or none
    std::string script;                          // up to the moment shot; expects say it is the scene meant
};

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> all = {
        {"splash", nullptr, "frames 20\n"},
        {"title", nullptr, "frames 150\nexpect scene == TitleSceneLayer\n"},
        {"story-page", nullptr,
         "frames 150\n" + flows::kTapStart + "frames 200\nexpect scene == StartSceneLayer\n"},
        {"faded-transition", nullptr,
         "frames 150\n" + flows::kTapStart + "frames 50\nexpect transition == true\n"},
        {"collection-panel", nullptr,
         "frames 150\ntap 236.8 227.2\nframes 60\nexpect layers ~ CollectionLayer\n"},
        {"free-mode", nullptr,
         "frames 150\ntap 160 96\nframes 5\ntap 89.6 234\nframes 150\ntap 70 450.8\nframes 5\n"},
        {"mall-with-mice", nullptr, replayHead(5700) + "expect game.map.code == \"4000\"\n"},
        {"b2-with-ghosts", nullptr, replayHead(7050) + "expect game.map.code == \"5001\"\n"},
        {"b3-with-enemies", nullptr, replayHead(10350) + "expect game.map.code == \"6002\"\n"},
        {"message-window", nullptr, replayTo("05-route-ghost") + "expect layers ~ EventMesLayer\n"},
        {"world-map", [](const ScriptRun& run) { saveAt(run, "400003", {2}); },
         kIntoGame + "frames 60\ntap 166.4 150\nframes 40\nexpect layers ~ WorldMapLayer\n"},
        {"camera-tour",
         [](const ScriptRun& run) {
             withSave(run, [](GameManager& g) {
                 for (int n : {0, 7})
                     g.setEvSwitch(n, 1);  // switch 10 unset: the mall's tour is still to come
                 g.gateway = "400003";
                 g.saveGameData();
             });
         },
         kIntoGame + "frames 400\nexpect game.viewAdjustStopped == 1\n"},
    };
    return all;
}

bool eglAvailable(std::string& why) {
    // Mesa's software GL on every machine, GPU or not, so that the pictures are the same everywhere; the
    // runs started from here inherit it.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    return eng::EglContext::make(why) != nullptr;
}

eng::Image load(const std::filesystem::path& p) {
    auto img = eng::loadImage(p.string());
    EXPECT_TRUE(img) << p << ": " << img.error();
    return img ? *img : eng::Image{};
}

struct Difference {
    int largest = 0;
    long beyond = 0;     // pixels with a channel more than kLevels off
    eng::Image picture;  // each channel's difference, times 32 so that one level shows
};

Difference compare(const eng::Image& a, const eng::Image& b) {
    Difference d;
    d.picture = {a.width, a.height, std::vector<uint8_t>(a.rgba.size())};
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) {
            const int delta = std::abs(a.rgba[i + c] - b.rgba[i + c]);
            worst = std::max(worst, delta);
            if (c < 3) d.picture.rgba[i + c] = uint8_t(std::min(255, delta * 32));
        }
        d.picture.rgba[i + 3] = 255;
        d.largest = std::max(d.largest, worst);
        d.beyond += worst > kLevels;
    }
    return d;
}

class GlesScenes : public ::testing::TestWithParam<size_t> {
  protected:
    void SetUp() override {
        std::string why;
        if (!eglAvailable(why)) GTEST_SKIP() << "no EGL display can be made here: " << why;
    }
};

TEST_P(GlesScenes, GlDrawsWhatTheSoftwareRendererDraws) {
    const Scene& s = scenes()[GetParam()];
    std::filesystem::path shots[2];
    ScriptRun runs[2];
    const char* renderers[2] = {"soft", "gl"};
    for (int i = 0; i < 2; ++i) {
        if (s.save) s.save(runs[i]);
        ASSERT_EQ(runs[i].run(s.script + "shot scene.png\n", {"--renderer", renderers[i]}), 0)
            << runs[i].err();
        shots[i] = runs[i].dir() / "scene.png";
    }
    const eng::Image soft = load(shots[0]), gl = load(shots[1]);
    ASSERT_EQ(soft.width, 640);
    ASSERT_EQ(soft.height, 1136);
    ASSERT_EQ(gl.width, soft.width);
    ASSERT_EQ(gl.height, soft.height);
    const Difference d = compare(soft, gl);
    const long allowed = long(kBeyondShare * soft.width * soft.height);
    std::cout << s.name << ": largest difference " << d.largest << " levels, " << d.beyond
              << " pixels beyond " << kLevels << " (" << allowed << " allowed)\n";
    if (d.beyond > allowed) {
        const auto keep = std::filesystem::path(ZARVA_BINARY_DIR) / "gles-scenes";
        std::filesystem::create_directories(keep);
        std::filesystem::copy_file(shots[0], keep / (std::string(s.name) + "-soft.png"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(shots[1], keep / (std::string(s.name) + "-gl.png"),
                                   std::filesystem::copy_options::overwrite_existing);
        eng::savePng(d.picture, (keep / (std::string(s.name) + "-difference.png")).string());
        ADD_FAILURE() << s.name << ": " << d.beyond << " pixels differ by more than " << kLevels
                      << " levels (largest " << d.largest << "); pictures in " << keep;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, GlesScenes, ::testing::Range<size_t>(0, scenes().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string n = scenes()[info.param].name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

TEST(GlesContext, ALostContextMadeAgainInAGameSceneDrawsTheSamePicture) {
    std::string why;
    if (!eglAvailable(why)) GTEST_SKIP() << "no EGL display can be made here: " << why;
    ScriptRun run;
    ASSERT_EQ(run.run(replayHead(5700) + "shot before.png\nhost context-lost\nshot after.png\n"
                                         "dump after.json\n",
                      {"--renderer", "gl"}),
              0)
        << run.err();
    const eng::Image before = load(run.dir() / "before.png"), after = load(run.dir() / "after.png");
    ASSERT_FALSE(before.rgba.empty());
    EXPECT_EQ(before.rgba, after.rgba);
    EXPECT_TRUE(
        flows::has(flows::strings(run.dump("after.json"), "log"), "drawing context re-created (640 x 1136)"))
        << "the start entry was called again";
}

TEST(GlesContext, WithNoGlAtAllTheGameGoesOnAndTheHostIsTold) {
    // No GL vendor library to be found: no EGL display, as on a machine without Mesa's EGL.
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json", 1);
    ScriptRun run;
    const int code = run.run("frames 150\ndump d.json\nshot x.png\n", {"--renderer", "gl"});
    unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    EXPECT_EQ(code, 2) << "a shot with nothing drawn is an error";
    EXPECT_NE(run.err().find("the off-screen renderer gave no picture"), std::string::npos) << run.err();
    const host::Json d = run.dump("d.json");
    EXPECT_EQ(d.find("scene")->asString(), "TitleSceneLayer") << "the game went on";
    const auto log = flows::strings(d, "log");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("render: ", 0) == 0; }),
              1)
        << "one line says why";
    EXPECT_EQ(d.find("host")->items()[0].find("title")->asString(), "alert");
}

}  // namespace
