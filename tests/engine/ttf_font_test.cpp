// The TrueType font backend: the game's font names, Japanese glyphs, layout, alignment and measure/render
// agreement.
#include "engine/text/ttf_font.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/engine.h"

namespace eng {
namespace {

// The tests lean on this text being twelve code points of mixed kana and kanji. At 20 points in a
// width of 100, five fit on a line, so it wraps as 5 + 5 + 2, three lines.
constexpr const char* kJapanese = "動画の取得に失敗しました";

// One backend serves the whole suite, so a test may find fonts already opened by an earlier one
// and must not count on a fresh backend.
class TtfFonts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        resetEngine();
        device().setQuiet(true);
        fonts_ = new TtfFontBackend;
    }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
        resetEngine();
    }
    static TtfFontBackend* fonts_;
};
TtfFontBackend* TtfFonts::fonts_ = nullptr;

// SDL_ttf on one face, to ask it about glyphs independently of the backend.
struct OpenFace {
    // SDL_ttf counts its initialisations, so the TTF_Init here and the TTF_Quit in the destructor
    // balance without shutting the library down under the backend. The size 16 doesn't matter,
    // since only glyph coverage and the style name are asked for. The index picks one face out of
    // a collection file.
    explicit OpenFace(const FontFace& f) {
        TTF_Init();
        font = TTF_OpenFontIndex(f.file.c_str(), 16, f.index);
    }
    // The font has to be closed while the library is still up, so TTF_Quit comes last. A failed
    // open leaves the pointer null, and only the quit is then needed.
    ~OpenFace() {
        if (font) TTF_CloseFont(font);
        TTF_Quit();
    }
    TTF_Font* font = nullptr;
};

// Decodes UTF-8 by taking the length from the lead byte and adding six bits for each byte after
// it. E5 8B 95 gives 5, then 0x14B, then 0x52D5, which is 動. The input must be well formed, as
// nothing checks the continuation bytes or the end of the string.
std::u32string codePoints(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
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
    // The fourth byte of each pixel is its alpha. Only values above 64 count as ink, so the faint
    // edges of antialiasing don't widen the result.
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.rgba[(size_t(y) * img.width + x) * 4 + 3] > 64) {
                // The -1 start needs its own case, because std::min would otherwise keep it for
                // good.
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(TtfFonts, GameFontNamesMapToInstalledFaces) {
    ASSERT_TRUE(fonts_->usable());
    const FontFace& boldMT = fonts_->face("Arial-BoldMT");
    EXPECT_EQ(boldMT.family, "Liberation Sans");
    EXPECT_NE(boldMT.file.find("Bold"), std::string::npos) << boldMT.file;
    EXPECT_FALSE(boldMT.embolden);  // a real bold face
    // The two spellings differ only in the case of the last letter and must reach the same face.
    EXPECT_EQ(fonts_->face("Arial-BoldMt"), boldMT);

    const FontFace& unknown = fonts_->face("NoSuchFont-Light");
    EXPECT_EQ(unknown.family, "Liberation Sans");
    EXPECT_EQ(unknown.file.find("Bold"), std::string::npos) << unknown.file;

    // The Japanese name finds a face with kana and kanji, bold in itself or made bold.
    const FontFace& ja = fonts_->face("HiraKakuProN-W6");
    // SDL_ttf is asked directly, so a wrong answer from the backend can't confirm itself.
    OpenFace open(ja);
    ASSERT_TRUE(open.font) << ja.file;
    for (char32_t cp : codePoints(kJapanese))
        EXPECT_TRUE(TTF_GlyphIsProvided32(open.font, cp)) << uint32_t(cp);
    std::string style = TTF_FontFaceStyleName(open.font);
    EXPECT_TRUE(ja.embolden || style.find("Bold") != std::string::npos) << ja.family << " " << style;
}

TEST_F(TtfFonts, JapaneseTextGetsRealGlyphsInEveryFont) {
    for (const char* name : {"HiraKakuProN-W6", "Arial-BoldMt", "NoSuchFont-Light"}) {
        for (char32_t cp : codePoints(kJapanese)) {
            // The face is chosen per code point, so one string may draw on several faces when the
            // named font lacks a glyph.
            OpenFace open(fonts_->faceFor(name, cp));
            ASSERT_TRUE(open.font);
            EXPECT_TRUE(TTF_GlyphIsProvided32(open.font, cp)) << name << " " << uint32_t(cp);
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

TEST_F(TtfFonts, RenderIsWhiteAndTheMeasuredSize) {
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
        // Neither width nor alignment is passed here, so this is the plain height of one line.
        // Each case must be a whole multiple of it, even when the text is a lone space or mixes
        // Latin and Japanese.
        Size oneLine = fonts_->measure("Ag", {c.style.font, c.style.size});
        EXPECT_NEAR(m.height, oneLine.height * c.lines, 0.01) << c.text;
        // A wrapped block reports the full width it was given, not that of its longest line, so
        // that right and centre alignment have a fixed edge to work from.
        if (c.style.maxWidth > 0) {
            EXPECT_FLOAT_EQ(m.width, c.style.maxWidth) << c.text;
        }
        for (float scale : {2.0f, 3.0f}) {
            Image img = fonts_->render(c.text, c.style, scale);
            // Rounding of glyph metrics at another size may move the edges by a pixel or two a line.
            float slack = scale == 2 ? 0.5f : 2.0f * c.lines + 0.05f * m.width * scale;
            // Scale 2 must agree to half a pixel. At scale 3 a three-line block 100 wide may
            // differ by 2 × 3 + 0.05 × 100 × 3 = 21 pixels.
            EXPECT_NEAR(img.width, m.width * scale, slack) << c.text << " at " << scale;
            EXPECT_NEAR(img.height, m.height * scale, scale == 2 ? 0.5f : 2.0f * c.lines)
                << c.text << " at " << scale;
            // The AND is 255 only when red, green and blue all are, and transparent pixels are
            // held to this too.
            for (size_t i = 0; i < img.rgba.size(); i += 4)
                ASSERT_EQ(img.rgba[i] & img.rgba[i + 1] & img.rgba[i + 2], 255) << c.text;
        }
    }
    // Empty text has no size at all, unlike the single space above, which still takes up a line.
    EXPECT_EQ(fonts_->measure("", {"Arial-BoldMT", 19}), (Size{0, 0}));
    EXPECT_EQ(fonts_->render("", {"Arial-BoldMT", 19}, 2).width, 0);
}

TEST_F(TtfFonts, LinesAlignInsideTheBlock) {
    // A short first line over a long second one: where its ink sits shows the alignment.
    const char* text = "ii\nWWWWWWWW";
    struct Case {
        TextAlign align;
        float centre;  // expected centre of the short line, as a fraction of the width
    } cases[] = {{TextAlign::Left, 0.0f}, {TextAlign::Center, 0.5f}, {TextAlign::Right, 1.0f}};
    for (const Case& c : cases) {
        Image img = fonts_->render(text, {"Arial-BoldMT", 20, 0, c.align}, 2);
        ASSERT_GT(img.height, 0);
        // Both lines are equally high, so the upper half holds the ink of the short line alone.
        auto [first, last] = inkColumns(img, 0, img.height / 2);
        ASSERT_GE(first, 0);
        float centre = (first + last) / 2.0f / float(img.width);
        // The tolerance covers half the width of the short line: flush left, its centre lies
        // slightly right of 0, and flush right slightly left of 1.
        EXPECT_NEAR(centre, c.centre, 0.08) << int(c.align);
    }
}

TEST_F(TtfFonts, FactoryGivesTheTrueTypeBackendWhichNamesUnknownFontsOnce) {
    resetEngine();
    device().setQuiet(true);
    auto fonts = makeTtfFonts();
    ASSERT_TRUE(dynamic_cast<TtfFontBackend*>(fonts.get()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(fonts->measure("Hint", {"Arial-BoldMt", 18}).width, 0);
        EXPECT_GT(fonts->render("Hint", {"Marker Felt", 18}, 2).width, 0);
    }
    std::vector<std::string> log = device().recentLog();
    // Six calls leave one entry: the known name logs nothing, and the unknown one is reported on
    // its first use only.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"Marker Felt\""), std::string::npos) << log[0];
}

}  // namespace
}  // namespace eng
