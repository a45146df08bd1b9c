// Generated content: every picture and sound the module names exists, word pictures have English twins,
// the sprite sheet is sound, and sounds are in the formats the game plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data_util.h"
#include "engine/sheet.h"

namespace {

namespace fs = std::filesystem;

// Checks the generated content against what the module's sources ask for. The sources are read as
// plain text and scanned for quoted names, and each name must turn up as a frame of the sprite
// sheet or as a file in one of three content folders. Further tests read the sheet's geometry and
// the raw headers of PNG, WAV and MP3 files, so no picture or sound is decoded by a library. The
// tests share only the constants below and load the sheet afresh, so they can run in any order,
// but the content must already stand in the build folder.
const fs::path kSource = fs::path(ZARVA_TEST_DIR) / "..";
const fs::path kContent = fs::path(ZARVA_BINARY_DIR) / "content";
const fs::path kImages = kContent / "resource-iphone-2x";

// Numbered families the module fills in at run time, with the numbers the game uses.
const std::map<std::string, std::pair<int, int>> kFamilies = {
    {"moveBlock%d.png", {1, 9}}, {"light%d.png", {0, 3}}, {"puzzle%d.png", {1, 9}}, {"cover%d.png", {1, 8}},
    {"loading%d.png", {1, 12}},  {"rain%d.png", {0, 4}},  {"stage%d.mp3", {1, 3}},  {"hari%d.png", {0, 2}},
    {"lance%d.png", {0, 4}},     {"obake%d.png", {0, 1}}, {"nezumi%d.png", {1, 2}},
};

// Names that are not content: the house ad's picture is downloaded into the writable folder.
const std::set<std::string> kNotContent = {"myinter.png"};

// Pictures with words; each must exist in Japanese (plain) and English ("E_" in front).
const std::vector<std::string> kWordPictures = {"mbtn_start.png", "mbtn_free.png", "mbtn_Morvale.png",
                                                "reviewBtn.png",  "btn_yes.png",   "btn_no.png"};

// Gives the text of each .cpp and .h file below the module folder, one string per file. Both
// scanners below work on these strings, so they see comments as well as code.
std::vector<std::string> moduleSources() {
    std::vector<std::string> texts;
    const fs::path module = kSource / "module";
    // Without a module folder the list is empty, and the tests fall back on their fixed lists
    // alone. The check must come first, because the iterator throws on a folder that does not
    // exist.
    if (!fs::exists(module)) return texts;
    for (const auto& e : fs::recursive_directory_iterator(module)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h"))
            texts.push_back(testutil::readText(e.path()));
    }
    return texts;
}

// The size check comes first because the subtraction is unsigned: a string shorter than the tail
// would wrap round to a huge position and make compare throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The module's string literals (on one line, without escapes) that name a picture or a sound. Every quote
// is tried as an opening one, so a name is found wherever it stands, comments included.
std::set<std::string> contentNames() {
    std::set<std::string> found;
    for (const std::string& text : moduleSources()) {
        // After a quote that gave no name, the search moves on to the very next quote, even if
        // that one closed a literal. In "a" + "b.png" the tries are a, then the plus sign between
        // the literals, then b.png, which is kept.
        for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
            const size_t close = text.find_first_of("\"\\\n", open + 1);
            // With no quote, backslash or line end after this point there is no later quote
            // either, so the rest of the text can be dropped.
            if (close == std::string::npos) break;
            const std::string lit = text.substr(open + 1, close - open - 1);
            // A backslash or line end came before the closing quote, so this is not a plain
            // one-line literal. The loop goes on from the next quote.
            if (text[close] != '"') continue;
            if (endsWith(lit, ".png") || endsWith(lit, ".wav") || endsWith(lit, ".mp3")) {
                found.insert(lit);
                open = close;  // a found name's closing quote opens no literal
            }
        }
    }
    return found;
}

// The names the module passes straight to LocalizedName("...").
std::set<std::string> localizedNames() {
    const std::string call = "LocalizedName";
    // Returns the text's size when only spaces are left, which is why both callers below compare
    // the index with the size before they read a character.
    auto skipSpace = [](const std::string& t, size_t i) {
        while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
        return i;
    };
    std::set<std::string> found;
    for (const std::string& text : moduleSources()) {
        for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
            size_t i = skipSpace(text, at + call.size());
            if (i >= text.size() || text[i] != '(') continue;
            i = skipSpace(text, i + 1);
            // A declaration, or a call whose argument is a variable, has no quote here and is
            // passed over: only names written out in the call can be checked.
            if (i >= text.size() || text[i] != '"') continue;
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos || close == i + 1) continue;
            found.insert(text.substr(i + 1, close - i - 1));
        }
    }
    return found;
}

// A sheet that does not load fails the calling test at once, yet the function still returns an
// empty set, so the caller runs on and also reports the names it could not find.
std::set<std::string> sheetFrames() {
    auto sheet = eng::loadSheet((kImages / "sprite0_default.plist").string());
    EXPECT_TRUE(sheet.ok()) << sheet.error();
    std::set<std::string> names;
    if (sheet.ok()) {
        for (const auto& f : sheet->frames) names.insert(f.name);
    }
    return names;
}

// A name counts as present if it is a frame of the sheet or a loose file in one of the three
// folders. The set is passed in so that the sheet is loaded once per test, not once per name.
bool isContent(const std::string& name, const std::set<std::string>& frames) {
    if (frames.count(name)) return true;
    for (const char* folder : {"resource-iphone-2x", "sound", "maker/appsetting/myinter"}) {
        if (fs::exists(kContent / folder / name)) return true;
    }
    return false;
}

struct PngSize {
    uint32_t width = 0, height = 0;
};

// Reads the size straight from the header: 8 bytes of signature, then the length and type of the
// first chunk, then width at byte 16 and height at byte 20. A missing, short or foreign file gives
// 0 by 0, which fails the callers' checks.
PngSize pngSize(const fs::path& p) {
    const std::string b = testutil::readText(p);
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {};
    // PNG numbers have the high byte first. Each byte goes through uint8_t so that values from
    // 0x80 up are not sign-extended: 00 00 03 C0 gives 3 * 256 + 192 = 960.
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
               uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
    };
    return {be32(16), be32(20)};
}

TEST(Content, EveryPictureAndSoundTheModuleNamesExists) {
    const auto frames = sheetFrames();
    std::vector<std::string> missing;
    for (const std::string& lit : contentNames()) {
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
        // kept.
        std::string name = lit.substr(lit.find_last_of('/') + 1);  // server paths name a file of ours too
        if (kNotContent.count(name)) continue;
        if (name.find('%') != std::string::npos) {
            auto family = kFamilies.find(name);
            if (family == kFamilies.end()) {
                missing.push_back(name + " (a numbered family this test does not know: add it to kFamilies)");
                continue;
            }
            for (int n = family->second.first; n <= family->second.second; ++n) {
                std::string one = name;
                // For 3, cover%d.png becomes cover3.png. Every key of kFamilies must contain %d,
                // since replace throws when find gives npos.
                one.replace(one.find("%d"), 2, std::to_string(n));
                if (!isContent(one, frames)) missing.push_back(one);
            }
        } else if (!isContent(name, frames)) {
            missing.push_back(name);
        }
    }
    // The families are checked once more without regard to the sources, so their files must exist
    // even if no literal names them. A missing file of a family that is named appears twice in the
    // list.
    for (const auto& [family, range] : kFamilies) {
        for (int n = range.first; n <= range.second; ++n) {
            std::string one = family;
            one.replace(one.find("%d"), 2, std::to_string(n));
            if (!isContent(one, frames)) missing.push_back(one);
        }
    }
    std::ostringstream list;
    for (const auto& m : missing) list << "\n  " << m;
    EXPECT_TRUE(missing.empty()) << "not in the generated content:" << list.str();
}

TEST(Content, WordPicturesExistInBothLanguages) {
    const auto frames = sheetFrames();
    std::set<std::string> names(kWordPictures.begin(), kWordPictures.end());
    for (const auto& n : localizedNames()) names.insert(n);
    for (const auto& n : names) {
        // Only frames of the sheet count here. A loose file with the right name, which isContent
        // would accept, is not enough.
        EXPECT_TRUE(frames.count(n)) << n << " (Japanese)";
        EXPECT_TRUE(frames.count("E_" + n)) << "E_" << n << " (English)";
    }
}

TEST(Content, SheetFramesLieInsideTheTextureWithoutOverlapping) {
    auto sheet = eng::loadSheet((kImages / "sprite0_default.plist").string());
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    const PngSize tex = pngSize(kImages / sheet->texture);
    ASSERT_GT(tex.width, 0u) << sheet->texture << " is missing or not a PNG";
    const auto& frames = sheet->frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        const eng::Rect& r = frames[i].rect;
        // Touching the border is allowed: a frame at x 960 that is 64 wide ends at 1024 and fits a
        // texture 1024 wide.
        EXPECT_TRUE(r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= tex.width && r.maxY() <= tex.height)
            << frames[i].name;
        // Starting at i + 1 compares each pair once and no frame with itself; four frames make six
        // checks.
        for (size_t j = i + 1; j < frames.size(); ++j) {
            EXPECT_FALSE(r.overlaps(frames[j].rect)) << frames[i].name << " overlaps " << frames[j].name;
        }
    }
}

TEST(Content, SizesThePlayDependsOn) {
    // Pixels at content scale 2: one 32-point cell is 64 pixels.
    struct Case {
        std::string name;
        float width, height;  // 0 = only "taller than a cell"
    } cases[] = {
        {"player_f0.png", 64, 64},  // the player fills its cell
        {"gatex_r.png", 64, 64},    // an x gate is one cell high
        {"gatey_r.png", 64, 0},     // y gates are tall: the scene lifts them onto their cell
        {"gateys_r.png", 64, 0},   {"train.png", 64, 128},  // two cells: its top tile must rest on the button
    };
    auto sheet = eng::loadSheet((kImages / "sprite0_default.plist").string());
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    for (const Case& c : cases) {
        auto f = std::find_if(sheet->frames.begin(), sheet->frames.end(),
                              [&](auto& d) { return d.name == c.name; });
        // Stops the whole test at the first absent frame, because the lines below dereference the
        // iterator.
        ASSERT_NE(f, sheet->frames.end()) << c.name;
        EXPECT_EQ(f->sourceSize.width, c.width) << c.name;
        // A height of 0 in the table selects the second check: gatey_r.png must be exactly 64
        // wide, but any height above 64 will do.
        if (c.height > 0)
            EXPECT_EQ(f->sourceSize.height, c.height) << c.name;
        else
            EXPECT_GT(f->sourceSize.height, 64) << c.name;
    }
    const auto pad = std::find_if(sheet->frames.begin(), sheet->frames.end(),
                                  [](auto& d) { return d.name == "allowkey.png"; });
    ASSERT_NE(pad, sheet->frames.end());
    EXPECT_EQ(pad->sourceSize.width, pad->sourceSize.height) << "the pad splits along its diagonals: square";
    EXPECT_EQ(pngSize(kImages / "splash.png").height, 960u);
    EXPECT_EQ(pngSize(kImages / "splash-4.png").height, 1136u);
    EXPECT_EQ(pngSize(kImages / "bg.png").width, 640u);
}

// Seconds of an MP3 file, by walking its frames.
double mp3Seconds(const std::string& b) {
    // Layer III bit rates in kbit/s for MPEG-1, indexed by the header's four-bit field; the next
    // table serves MPEG-2 and 2.5. Index 15 has no entry and must be refused before the lookup.
    static const int kRates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kRates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    // The row is the header's two-bit version field: 0 is MPEG-2.5, 1 is reserved, 2 is MPEG-2 and
    // 3 is MPEG-1.
    static const int kHz[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    size_t at = 0;
    // An ID3v2 tag may stand before the first frame. Its size holds seven bits per byte and leaves
    // out the 10-byte tag header: 00 00 02 01 means 2 * 128 + 1 = 257, so the frames start at 267.
    if (b.compare(0, 3, "ID3") == 0 && b.size() > 10) {
        at = 10 + ((uint8_t(b[6]) << 21) | (uint8_t(b[7]) << 14) | (uint8_t(b[8]) << 7) | uint8_t(b[9]));
    }
    double seconds = 0;
    // A frame starts with eleven set bits. The walk ends at the first place without them, so a tag
    // at the end of the file adds no time, and damage midway makes the result shorter.
    while (at + 4 <= b.size() && uint8_t(b[at]) == 0xFF && (uint8_t(b[at + 1]) & 0xE0) == 0xE0) {
        const int version = (uint8_t(b[at + 1]) >> 3) & 3, layer = (uint8_t(b[at + 1]) >> 1) & 3;
        const int rateIndex = uint8_t(b[at + 2]) >> 4, hzIndex = (uint8_t(b[at + 2]) >> 2) & 3;
        // Goes on only for Layer III, whose field value is 1. Refusing the reserved values also
        // keeps both table lookups in range and the divisor hz above zero.
        if (version == 1 || layer != 1 || rateIndex == 0 || rateIndex == 15 || hzIndex == 3) break;
        const int kbps = version == 3 ? kRates1[rateIndex] : kRates2[rateIndex];
        const int hz = kHz[version][hzIndex];
        const int samples = version == 3 ? 1152 : 576;
        // Steps over the whole frame, header included. For MPEG-1 at 128 kbit/s and 44100 Hz this
        // is 144 * 1000 * 128 / 44100 = 417 bytes, or 418 with the padding bit. Rounding down is
        // part of the format; a step one byte off would miss the next frame.
        at += samples / 8 * 1000 * kbps / hz + ((uint8_t(b[at + 2]) >> 1) & 1);
        // One MPEG-1 frame at 44100 Hz lasts 1152 / 44100, about 0.026 s, so 30 s takes 1149
        // frames.
        seconds += double(samples) / hz;
    }
    return seconds;
}

TEST(Content, EffectsAreShortSoftMonoWavsAndTunesLongMp3s) {
    int wavs = 0;
    for (const auto& e : fs::directory_iterator(kContent / "sound")) {
        const std::string b = testutil::readText(e.path());
        const std::string name = e.path().filename().string();
        if (e.path().extension() == ".wav") {
            ++wavs;
            // The reads below use fixed offsets within a 44-byte header, so a shorter file has to
            // end the test here.
            ASSERT_GE(b.size(), 44u) << name;
            ASSERT_EQ(b.compare(0, 4, "RIFF"), 0) << name;
            ASSERT_EQ(b.compare(8, 4, "WAVE"), 0) << name;
            auto le16 = [&](size_t at) { return int(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
            EXPECT_EQ(le16(20), 1) << name << ": PCM";
            EXPECT_EQ(le16(22), 1) << name << ": mono";
            EXPECT_EQ(le16(34), 16) << name << ": 16-bit";
            // Counts 16-bit samples on the footing that they start at byte 44 and run to the end
            // of the file.
            const size_t count = (b.size() - 44) / 2;
            int peak = 0;
            // The int16_t cast brings back the sign, so the bytes FF FF count as -1 and not 65535.
            // Widening to int before abs lets -32768 become 32768 without overflow.
            for (size_t i = 0; i < count; ++i)
                peak = std::max(peak, std::abs(int(int16_t(le16(44 + 2 * i)))));
            // Bytes 24 to 27 hold the sample rate, so the limit is three seconds: fewer than
            // 132300 samples at 44100 Hz.
            EXPECT_LT(count, size_t(le16(24) | le16(26) << 16) * 3) << name << ": an effect is short";
            EXPECT_GT(peak, 3000) << name << ": not silent";
            EXPECT_LT(peak, 32000) << name << ": never clipped";
        } else if (e.path().extension() == ".mp3") {
            const double seconds = mp3Seconds(b);
            // Searching backwards from position 0 can only match at the start, so this asks
            // whether the name begins with stage.
            if (name.rfind("stage", 0) == 0)
                EXPECT_GE(seconds, 30.0) << name << ": a loop of at least 30 s";
            else
                EXPECT_GT(seconds, 5.0) << name;
        }
    }
    // Without this a folder with no effects would pass, since the loop would have had none to
    // check.
    EXPECT_GT(wavs, 0);
}

}  // namespace
