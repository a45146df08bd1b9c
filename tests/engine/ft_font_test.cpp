// The FreeType font backend: the game's font names, Japanese glyphs, layout, alignment and measure/render
// agreement; faces from folders, the shipped face when no Japanese face is installed, damaged font files.
#include "engine/text/ft_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "data_util.h"
#include "engine/engine.h"
#include "engine/fontconfig/fc_faces.h"

namespace eng {
namespace {

// Twelve characters, each three bytes in UTF-8. The ink and line counts below rest on that number.
constexpr const char* kJapanese = "動画の取得に失敗しました";
constexpr const char* kShippedFonts = ZARVA_BINARY_DIR "/content/fonts";
// The tests name these two system folders and the files in them outright, so both font sets must
// be installed at these paths.
constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation";
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic";

// A fresh engine whose resources are the build's content, so the shipped face is found.
void freshEngine() {
    // The reset goes first, so that the quiet flag and the roots are set on the new engine.
    resetEngine();
    device().setQuiet(true);
    engine().files.setRoots({ZARVA_BINARY_DIR "/content"});
}

// Looks for faces through fontconfig alone. The finders are pushed one by one because a vector of
// unique_ptr cannot be filled from a braced list, which would copy them.
std::unique_ptr<FreeTypeFonts> desktopFonts() {
    std::vector<std::unique_ptr<FaceFinder>> finders;
    finders.push_back(makeFontconfigFaces());
    return std::make_unique<FreeTypeFonts>(std::move(finders));
}

std::unique_ptr<FreeTypeFonts> folderFonts(std::vector<std::string> folders) {
    std::vector<std::unique_ptr<FaceFinder>> finders;
    finders.push_back(std::make_unique<FolderFaces>(std::move(folders)));
    return std::make_unique<FreeTypeFonts>(std::move(finders));
}

// One backend serves all the tests of this fixture, so faces found by one test may be reused by
// the next, and the engine log runs on between them. A test that counts log lines or look-ups
// needs a backend of its own.
class FtFonts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        freshEngine();
        // The static pointer owns the backend from here until TearDownTestSuite deletes it, which
        // happens before the engine is reset.
        fonts_ = desktopFonts().release();
    }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
        resetEngine();
    }
    static FreeTypeFonts* fonts_;
};
FreeTypeFonts* FtFonts::fonts_ = nullptr;

// FreeType on one face, to ask it about glyphs independently of the backend.
struct OpenFace {
    explicit OpenFace(const FontFace& f) {
        // The face is opened only if the library started. On any failure it stays null, which
        // has() and the callers check.
        if (FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, f.file.c_str(), f.index, &face) != 0)
            face = nullptr;
    }
    ~OpenFace() {
        // The face goes first: closing the library also frees its faces, so the other order would
        // use a freed one.
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    // FreeType answers glyph index 0 for a character the face lacks, which would be drawn as the
    // missing-glyph box.
    bool has(char32_t cp) const { return face && FT_Get_Char_Index(face, FT_ULong(cp)) != 0; }
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

// Decodes UTF-8 and expects well-formed input, as the literals here are; nothing is checked.
std::u32string codePoints(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length and the top bits, and each further byte adds six. For 動,
        // bytes E5 8B 95: E5 means three bytes and leaves 5, then 5 << 6 | 0B is 14B, and 14B << 6
        // | 15 is 52D5.
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < len; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

// Columns [first, last] holding ink in rows [y0, y1); {-1, -1} when blank.
std::pair<int, int> inkColumns(const Image& img, int y0, int y1) {
    int first = -1, last = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.rgba[(size_t(y) * img.width + x) * 4 + 3] > 64) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Matches part of any kept line, so callers need not know the whole wording.
bool logHas(const std::string& text) {
    std::vector<std::string> log = device().recentLog();
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
}

TEST_F(FtFonts, GameFontNamesMapToInstalledFaces) {
    ASSERT_TRUE(fonts_->usable());
    const FontFace& boldMT = fonts_->face("Arial-BoldMT");
    EXPECT_EQ(boldMT.family, "Liberation Sans");
    EXPECT_NE(boldMT.file.find("Bold"), std::string::npos) << boldMT.file;
    EXPECT_FALSE(boldMT.embolden);  // a real bold face
    // Both spellings of the name's ending have to lead to the same face.
    EXPECT_EQ(fonts_->face("Arial-BoldMt"), boldMT);

    // A name that matches nothing still gets a face, the regular weight of the default family.
    const FontFace& unknown = fonts_->face("NoSuchFont-Light");
    EXPECT_EQ(unknown.family, "Liberation Sans");
    EXPECT_EQ(unknown.file.find("Bold"), std::string::npos) << unknown.file;

    // The Japanese name finds an installed face with kana and kanji, bold in itself or made bold.
    const FontFace& ja = fonts_->face("HiraKakuProN-W6");
    // The shipped face is the last resort and must not be chosen while an installed one will do.
    EXPECT_EQ(ja.file.find(kShippedFonts), std::string::npos) << ja.file;
    OpenFace open(ja);
    ASSERT_TRUE(open.face) << ja.file;
    for (char32_t cp : codePoints(kJapanese)) EXPECT_TRUE(open.has(cp)) << uint32_t(cp);
    std::string style = open.face->style_name;
    EXPECT_TRUE(ja.embolden || style.find("Bold") != std::string::npos) << ja.family << " " << style;
}

TEST_F(FtFonts, JapaneseTextGetsRealGlyphsInEveryFont) {
    for (const char* name : {"HiraKakuProN-W6", "Arial-BoldMt", "NoSuchFont-Light"}) {
        for (char32_t cp : codePoints(kJapanese)) {
            // The face is chosen per character: a Latin font lacks these glyphs, so another face
            // has to step in for them. Asking FreeType directly keeps the check independent of the
            // backend's own word.
            OpenFace open(fonts_->faceFor(name, cp));
            ASSERT_TRUE(open.face);
            EXPECT_TRUE(open.has(cp)) << name << " " << uint32_t(cp);
        }
        // Latin letters stay with the font asked for.
        EXPECT_EQ(fonts_->faceFor(name, U'A'), fonts_->face(name)) << name;

        TextStyle style{name, 18};
        Image img = fonts_->render(kJapanese, style, 2);
        ASSERT_GT(img.width, 0) << name;
        auto [first, last] = inkColumns(img, 0, img.height);
        EXPECT_GE(first, 0) << name;
        // Twelve full-width glyphs of 18 points: about 12 × 36 pixels of ink.
        EXPECT_GT(last - first, 12 * 36 * 3 / 4) << name;
    }
}

// The line counts follow from the box: the Japanese text at 20 points fits five glyphs into 100
// points, so twelve glyphs take three lines. A width of 0 sets no box, and only the line breaks in
// the text count.
TEST_F(FtFonts, RenderIsWhiteAndTheMeasuredSize) {
    struct Case {
        const char* text;
        TextStyle style;
        int lines;
    } cases[] = {
        {"Start", {"Arial-BoldMT", 19}, 1},
        {"first line\nsecond, longer line\nthird", {"Arial-BoldMt", 17, 0, TextAlign::Center}, 3},
        {"See the Ad and get Hint?", {"Arial-BoldMt", 18, 80, TextAlign::Left}, 3},
        {kJapanese, {"HiraKakuProN-W6", 20, 100, TextAlign::Right}, 3},
        {"B2 改札口 Exit", {"Arial-BoldMt", 16}, 1},
        {" ", {"HiraKakuProN-W6", 19}, 1},
    };
    for (const Case& c : cases) {
        Size m = fonts_->measure(c.text, c.style);
        // The height of a single line in the same font and size is the unit: a block must be a
        // whole number of these, and a lone space still takes one.
        Size oneLine = fonts_->measure("Ag", {c.style.font, c.style.size});
        EXPECT_NEAR(m.height, oneLine.height * c.lines, 0.01) << c.text;
        // A box width is taken as it is, even if the longest line is narrower, so that alignment
        // has a fixed edge to work from.
        if (c.style.maxWidth > 0) {
            EXPECT_FLOAT_EQ(m.width, c.style.maxWidth) << c.text;
        }
        for (float scale : {2.0f, 3.0f}) {
            Image img = fonts_->render(c.text, c.style, scale);
            // Rounding of glyph metrics at another size may move the edges by a pixel or two a line.
            float slack = scale == 2 ? 0.5f : 2.0f * c.lines + 0.05f * m.width * scale;
            // At scale 2 the image must agree with the measure to half a pixel. At scale 3 a block
            // 100 points wide with three lines may differ by 2 * 3 + 0.05 * 100 * 3 = 21 pixels.
            EXPECT_NEAR(img.width, m.width * scale, slack) << c.text << " at " << scale;
            EXPECT_NEAR(img.height, m.height * scale, scale == 2 ? 0.5f : 2.0f * c.lines)
                << c.text << " at " << scale;
            // The AND of the three channels is 255 only if each of them is. ASSERT stops at the
            // first bad pixel instead of reporting thousands.
            for (size_t i = 0; i < img.rgba.size(); i += 4)
                ASSERT_EQ(img.rgba[i] & img.rgba[i + 1] & img.rgba[i + 2], 255) << c.text;
        }
    }
    // Empty text has no size at all, unlike the single space above.
    EXPECT_EQ(fonts_->measure("", {"Arial-BoldMT", 19}), (Size{0, 0}));
    EXPECT_EQ(fonts_->render("", {"Arial-BoldMT", 19}, 2).width, 0);
}

TEST_F(FtFonts, LinesAlignInsideTheBlock) {
    // A short first line over a long second one: where its ink sits shows the alignment.
    const char* text = "ii\nWWWWWWWW";
    struct Case {
        TextAlign align;
        float centre;  // expected centre of the short line, as a fraction of the width
    } cases[] = {{TextAlign::Left, 0.0f}, {TextAlign::Center, 0.5f}, {TextAlign::Right, 1.0f}};
    for (const Case& c : cases) {
        Image img = fonts_->render(text, {"Arial-BoldMT", 20, 0, c.align}, 2);
        ASSERT_GT(img.height, 0);
        // Both lines are equally tall, so the upper half of the image holds only the short one.
        auto [first, last] = inkColumns(img, 0, img.height / 2);
        ASSERT_GE(first, 0);
        // Ink in columns 140 to 158 of an image 300 wide gives 149 / 300, about 0.5. The short
        // line has some width of its own, so at either edge its centre lies slightly inside 0 or
        // 1, which the tolerance allows for.
        float centre = (first + last) / 2.0f / float(img.width);
        EXPECT_NEAR(centre, c.centre, 0.08) << int(c.align);
    }
}

TEST_F(FtFonts, SizesAndBoxesNoLabelCouldHaveStayBounded) {
    // Every comparison with NaN is false, so a plain check against an upper limit lets it through.
    // That is why it is tried both as a size and as a box width.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const TextStyle cases[] = {
        {"Arial-BoldMt", nan},     {"Arial-BoldMt", 1e9f},
        {"Arial-BoldMt", -5},      {"Arial-BoldMt", 18, 1e30f},
        {"Arial-BoldMt", 18, nan}, {"HiraKakuProN-W6", 1e9f, 1e9f, TextAlign::Right},
    };
    for (const TextStyle& style : cases) {
        Size m = fonts_->measure(kJapanese, style);
        EXPECT_TRUE(std::isfinite(m.width) && std::isfinite(m.height)) << style.size << " " << style.maxWidth;
        Image img = fonts_->render("Hint", style, 2);
        // The size asked for must not decide how much memory is taken: the image stays within the
        // limit on each side.
        EXPECT_LE(img.width, kMaxImageSide);
        EXPECT_LE(img.height, kMaxImageSide);
    }
}

TEST(FtFontFactory, NothingIsReadBeforeTheFirstTextAndUnknownFontsAreNamedOnce) {
    // A finder that counts the look-ups asked of it.
    struct Counting : FaceFinder {
        // The count lives in the test, because the finder itself is moved into the backend and is
        // out of reach afterwards.
        explicit Counting(int* n) : asked(n) {}
        std::optional<FontFace> find(const FaceWish& w) override {
            ++*asked;
            return inner.find(w);
        }
        std::string where() const override { return "a test"; }
        int* asked;
        FolderFaces inner{{kLiberation, kIpaGothic}};
    };
    freshEngine();
    int asked = 0;
    std::vector<std::unique_ptr<FaceFinder>> finders;
    finders.push_back(std::make_unique<Counting>(&asked));
    auto fonts = makeFreeTypeFonts(std::move(finders));
    // Making the backend must not search for fonts; that waits for the first text.
    EXPECT_EQ(asked, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(fonts->measure("Hint", {"Arial-BoldMt", 18}).width, 0);
        EXPECT_GT(fonts->render("Hint", {"Marker Felt", 18}, 2).width, 0);
    }
    EXPECT_GT(asked, 0);
    std::vector<std::string> log = device().recentLog();
    // Three rounds ask for the unknown font, yet there is one line. It also shows that
    // "Arial-BoldMt", a name the backend knows, is not reported.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"Marker Felt\""), std::string::npos) << log[0];
}

TEST(FtFontFolders, FacesAreChosenByNameThenFamilyThenWeight) {
    freshEngine();
    // The Japanese folder is listed first on purpose: a Latin wish must still get a Liberation
    // face, so the order of folders does not decide.
    FolderFaces faces({kIpaGothic, kLiberation});
    struct Case {
        // The cases show what the two flags after the name ask for: the first a Japanese face, the
        // second a bold one.
        FaceWish wish;
        const char* file;  // the file's name
        bool embolden;
    } cases[] = {
        {{"Arial-BoldMT", false, true}, "LiberationSans-Bold.ttf", false},
        {{"", false, false}, "LiberationSans-Regular.ttf", false},
        {{"LiberationSerif-Italic", false, false}, "LiberationSerif-Italic.ttf", false},  // the name asked
        {{"HiraKakuProN-W6", true, true}, "ipag.ttf", true},  // no bold Japanese face: made bold
        {{"", true, false}, "ipag.ttf", false},
    };
    for (const Case& c : cases) {
        std::optional<FontFace> f = faces.find(c.wish);
        ASSERT_TRUE(f) << c.wish.postscript;
        EXPECT_EQ(std::filesystem::path(f->file).filename(), c.file) << c.wish.postscript;
        EXPECT_EQ(f->embolden, c.embolden) << c.wish.postscript;
    }
    // A Japanese wish with only Latin faces at hand gets nothing rather than a face without the
    // glyphs, so the caller can turn to another source.
    EXPECT_FALSE(FolderFaces({kLiberation}).find({"", true, true}));
    // A folder that does not exist counts as an empty one.
    EXPECT_FALSE(FolderFaces({"/no/such/folder"}).find({"", false, false}));
}

// The fontconfig of a machine with only a Latin face installed.
class LatinOnlyFontconfig : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("FONTCONFIG_FILE");
        // Copied at once, since the pointer from getenv may no longer hold after the setenv below.
        if (old) saved_ = old;
        had_ = old != nullptr;
        // The cache goes into the temporary folder too, so the test leaves the user's own font
        // cache alone and its files vanish with the folder.
        dir_.write("fonts.conf", std::string("<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>") + kLiberation +
                                     "</dir>\n  <cachedir>" + dir_.file("cache") +
                                     "</cachedir>\n</fontconfig>\n");
        setenv("FONTCONFIG_FILE", dir_.file("fonts.conf").c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so later tests would see the Latin-only
        // setup if it stayed. The flag tells a variable that was unset from one that was empty.
        if (had_) {
            setenv("FONTCONFIG_FILE", saved_.c_str(), 1);
        } else {
            unsetenv("FONTCONFIG_FILE");
        }
    }
    testutil::TempDir dir_;
    std::string saved_;
    bool had_ = false;
};

TEST_F(LatinOnlyFontconfig, JapaneseTextStillShowsInTheShippedFace) {
    freshEngine();
    // Made only after SetUp has pointed fontconfig at the small configuration.
    auto fonts = desktopFonts();
    EXPECT_EQ(fonts->face("Arial-BoldMt").family, "Liberation Sans");
    const FontFace& ja = fonts->face("HiraKakuProN-W6");
    EXPECT_EQ(ja.file, std::string(kShippedFonts) + "/zarva-fallback-gothic.ttf");
    EXPECT_EQ(ja.family, "Zarva Fallback Gothic");
    EXPECT_TRUE(logHas("no installed face for \"HiraKakuProN-W6\"; using the game's own")) << ja.file;
    // Texts of a failed video, the hint offer, the data reset and a floor: every glyph a real one.
    for (const char* text :
         {kJapanese, "広告を見てヒントを得ますか？", "ゲームデータを削除しますか？", "ザルヴァ駅 地下2階"}) {
        // The Latin name is tried as well: its missing glyphs have to come from the shipped face
        // in the same way.
        for (const char* name : {"HiraKakuProN-W6", "Arial-BoldMt"})
            for (char32_t cp : codePoints(text))
                EXPECT_TRUE(OpenFace(fonts->faceFor(name, cp)).has(cp)) << name << " " << uint32_t(cp);
        Image img = fonts->render(text, {"HiraKakuProN-W6", 18}, 2);
        auto [first, last] = inkColumns(img, 0, img.height);
        // The last text has ten characters, so at least 10 * 36 * 3 / 4 = 270 pixels of ink are
        // wanted. The quarter taken off leaves room for narrower ones such as the space and the
        // digit.
        EXPECT_GT(last - first, int(codePoints(text).size()) * 36 * 3 / 4) << text;
    }
}

// The face with its line metrics (the 'hhea' table's descender and line gap) made enormous.
std::string withHugeLines(std::string font) {
    // Numbers in a font file are big-endian. The cast to uint8_t keeps bytes above 7F from turning
    // negative where char is signed.
    auto u16 = [&](size_t at) { return size_t(uint8_t(font[at])) << 8 | uint8_t(font[at + 1]); };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    // Byte 4 holds the number of tables. Their directory starts at byte 12 with 16 bytes an entry,
    // so entry 2 is at 44; the tag comes first and the table's offset 8 bytes in.
    for (size_t i = 0, n = u16(4); i < n; ++i) {
        const size_t entry = 12 + 16 * i;
        if (font.compare(entry, 4, "hhea") != 0) continue;
        const size_t hhea = u32(entry + 8);
        // The field is a signed 16-bit number: 8300 is 33536, and less 65536 that is -32000.
        font[hhea + 6] = '\x83', font[hhea + 7] = 0;  // descender -32000
        font[hhea + 8] = '\x7d', font[hhea + 9] = 0;  // line gap 32000
    }
    return font;
}

TEST(FtFontFolders, DamagedFontFilesNeverStopTheText) {
    std::ifstream in(std::string(kLiberation) + "/LiberationSans-Bold.ttf", std::ios::binary);
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The cuts below rely on this: with a shorter file, good.size() - 200 could wrap round to a
    // huge count.
    ASSERT_GT(good.size(), 10000u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* said = nullptr;  // in the log, when the face is refused once opened
    } cases[] = {
        {"empty", ""},
        {"noise", std::string(5000, '\x9c')},
        {"header only", good.substr(0, 600)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"tables scrambled", good.substr(0, 200) + std::string(good.size() - 200, '\xff')},
        {"lines thousands of pixels tall", withHugeLines(good), "its lines are out of all proportion"},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps the log to that case's own lines, so a message from an
        // earlier one cannot satisfy the check.
        freshEngine();
        testutil::TempDir dir;
        dir.write("Broken-Bold.ttf", c.bytes);
        auto fonts = makeFolderFonts({dir.path()});  // as a phone's host makes its text
        // The text shows: the broken face is passed over, or gives way to the shipped face when it opens.
        for (const char* text : {"Hint", kJapanese}) {
            Image img = fonts->render(text, {"Arial-BoldMt", 18}, 2);
            auto [first, last] = inkColumns(img, 0, img.height);
            // A blank image gives {-1, -1} and so a width of 0, which fails here; no separate
            // check for ink is needed.
            EXPECT_GT(last - first, 20) << c.name << " " << text;
            EXPECT_GT(fonts->measure(text, {"Arial-BoldMt", 18}).width, 10) << c.name;
        }
        if (c.said) {
            EXPECT_TRUE(logHas(c.said)) << c.name;
        }
    }
}

TEST(FtFontFolders, NoFaceAnywhereGivesOneLineAndFixedMetrics) {
    // freshEngine is not used here, because its roots would bring the shipped face back.
    resetEngine();
    device().setQuiet(true);
    testutil::TempDir empty;
    engine().files.setRoots({empty.path()});  // no shipped face either
    auto fonts = folderFonts({empty.path()});
    TextStyle style{"Arial-BoldMt", 18, 0, TextAlign::Left};
    EXPECT_FALSE(fonts->usable());
    // Without a face, text is measured as NullFontBackend does, so layouts still get sizes
    // although nothing is drawn.
    EXPECT_EQ(fonts->measure("Start", style), NullFontBackend().measure("Start", style));
    EXPECT_EQ(fonts->render("Start", style, 2).width, 0);
    std::vector<std::string> log = device().recentLog();
    // The backend was asked three times by now, but the lack of a font is reported once.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no font found"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("labels will be blank"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace eng
