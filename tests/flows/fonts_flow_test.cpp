// Japanese text on a machine whose fontconfig sees no Japanese face: the game's own face draws it, pixel for
// pixel as the installed IPA Gothic does, and the log says so once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "runner_util.h"

namespace {

// A fontconfig that sees only these folders, with the system's rules (synthetic bold among them).
std::string fontconfigFile(const flows::ScriptRun& run, const std::vector<std::string>& folders) {
    std::string conf = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const std::string& f : folders) conf += "  <dir>" + f + "</dir>\n";
    conf += "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n";
    conf += "  <cachedir>" + (run.dir() / "fc-cache").string() + "</cachedir>\n</fontconfig>\n";
    const std::string path = (run.dir() / "fonts.conf").string();
    std::ofstream(path) << conf;
    return path;
}

// The story's first page in Japanese, shot.
int playWith(flows::ScriptRun& run, const std::vector<std::string>& folders) {
    const char* old = std::getenv("FONTCONFIG_FILE");
    const std::string saved = old ? old : "";
    setenv("FONTCONFIG_FILE", fontconfigFile(run, folders).c_str(), 1);
    int rc = run.run("lang ja\nframes 120\n" + flows::kTapStart + "frames 130\nshot page.png\nquit\n");
    if (old) {
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    } else {
        unsetenv("FONTCONFIG_FILE");
    }
    return rc;
}

TEST(FontsFlow, WithoutAJapaneseFaceTheStoryShowsInTheGamesOwn) {
    const std::string latin = "/usr/share/fonts/truetype/liberation";
    flows::ScriptRun installed, latinOnly;
    ASSERT_EQ(playWith(installed, {latin, "/usr/share/fonts/opentype/ipafont-gothic"}), 0) << installed.err();
    ASSERT_EQ(playWith(latinOnly, {latin}), 0) << latinOnly.err();

    EXPECT_EQ(installed.err().find("using the game's own"), std::string::npos) << installed.err();
    const std::string line = "fonts: no installed face for \"HiraKakuProN-W6\"; using the game's own ";
    const size_t at = latinOnly.err().find(line);
    ASSERT_NE(at, std::string::npos) << latinOnly.err();
    EXPECT_EQ(latinOnly.err().find(line, at + 1), std::string::npos) << "said once";
    EXPECT_NE(latinOnly.err().find("fonts/zarva-fallback-gothic.ttf", at), std::string::npos);

    const std::string shot = flows::readText(installed.dir() / "page.png");
    ASSERT_GT(shot.size(), 1000u);
    EXPECT_TRUE(shot == flows::readText(latinOnly.dir() / "page.png")) << "the page's pixels differ";
}

}  // namespace
