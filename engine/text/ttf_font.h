// Text through SDL2_ttf on faces found by fontconfig: the game's PostScript names mapped to installed
// families, with a Japanese face standing in for glyphs the chosen face lacks.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/font.h"

struct _TTF_Font;  // SDL_ttf's font, declared here so users of this header need no SDL include path

namespace eng {

// A face on disk as fontconfig chose it.
struct FontFace {
    std::string file;
    int index = 0;          // face inside a collection file
    std::string family;     // fontconfig's first family name
    bool embolden = false;  // fontconfig asks for synthetic bold (a bold request met by a regular face)
    bool operator==(const FontFace&) const = default;
};

class TtfFontBackend : public FontBackend {
  public:
    TtfFontBackend();
    ~TtfFontBackend() override;
    TtfFontBackend(const TtfFontBackend&) = delete;
    TtfFontBackend& operator=(const TtfFontBackend&) = delete;

    // Points, laid out at 2 pixels a point (the scale labels are drawn at); with a wrap width the width is
    // that width. An empty text measures 0 × 0.
    Size measure(const std::string& utf8, const TextStyle& style) override;
    // White glyphs with coverage in alpha; the image is the measured size at `scale` (give or take rounding).
    Image render(const std::string& utf8, const TextStyle& style, float scale) override;

    // The face a font name resolves to; an unknown name gives the default face (logged once per name).
    const FontFace& face(const std::string& fontName);
    // The face that draws `cp` for text in `fontName`: that font's face, or the Japanese face when only
    // that one has the glyph.
    const FontFace& faceFor(const std::string& fontName, char32_t cp);
    bool usable() const { return !defaultFace_.file.empty(); }

  private:
    struct Layout;
    _TTF_Font* open(const FontFace& f, int pixels);
    Layout layout(const std::string& utf8, const TextStyle& style, float scale);

    bool ttfStarted_ = false;  // our own TTF_Init succeeded, so ours is the TTF_Quit
    bool fcStarted_ = false;   // likewise for fontconfig
    FontFace defaultFace_, japaneseFace_;
    std::map<std::string, FontFace> faces_;  // by the name asked
    std::set<std::string> unknownLogged_;
    std::map<std::tuple<std::string, int, int>, _TTF_Font*> open_;  // (file, index, pixels)
    std::set<std::tuple<std::string, int, int>> openFailed_;        // logged once
};

// The TrueType backend, or the null one (one log line) when SDL_ttf or every face is missing.
std::unique_ptr<FontBackend> makeTtfFonts();

}  // namespace eng
