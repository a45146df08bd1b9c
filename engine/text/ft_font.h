// Text on FreeType: the game's PostScript names mapped to faces that finders supply (fontconfig on the
// desktop, font folders on a phone), a Japanese face standing in for glyphs the chosen face lacks, and the
// faces shipped in the resources' "fonts" folder as the last resort.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/font.h"
#include "engine/text/faces.h"

struct FT_LibraryRec_;

namespace eng {

class FaceFile;
class SizedFace;

class FreeTypeFonts : public FontBackend {
  public:
    // Finders are asked in order; the shipped faces come after them. Nothing is read before the first text.
    explicit FreeTypeFonts(std::vector<std::unique_ptr<FaceFinder>> finders);
    ~FreeTypeFonts() override;
    FreeTypeFonts(const FreeTypeFonts&) = delete;
    FreeTypeFonts& operator=(const FreeTypeFonts&) = delete;

    // Points, laid out at 2 pixels a point (the scale labels are drawn at); with a wrap width the width is
    // that width. An empty text measures 0 × 0. With no face at all, the null backend's fixed metrics.
    Size measure(const std::string& utf8, const TextStyle& style) override;
    // White glyphs with coverage in alpha; the image is the measured size at `scale` (give or take rounding).
    Image render(const std::string& utf8, const TextStyle& style, float scale) override;

    // The face a font name resolves to; an unknown name gives the default face (logged once per name).
    const FontFace& face(const std::string& fontName);
    // The face that draws `cp` for text in `fontName`: that font's face, else the Japanese face, else the
    // shipped face, whichever first has the glyph.
    const FontFace& faceFor(const std::string& fontName, char32_t cp);
    bool usable();

  private:
    struct Layout;
    void start();
    std::optional<FontFace> find(const FaceWish& wish, const std::string& what);
    SizedFace* open(const FontFace& f, int pixels);
    std::vector<SizedFace*> chain(const std::string& fontName, int pixels);
    Layout layout(const std::string& utf8, const TextStyle& style, float scale);

    std::vector<std::unique_ptr<FaceFinder>> finders_;  // the shipped faces' finder last
    bool started_ = false;
    FT_LibraryRec_* lib_ = nullptr;
    FontFace defaultFace_, japaneseFace_, shippedFace_;
    NullFontBackend null_;
    std::map<std::string, FontFace> faces_;  // by the name asked
    std::set<std::string> unknownLogged_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FaceFile>> files_;              // by file and index
    std::map<std::tuple<std::string, int, bool, int>, std::unique_ptr<SizedFace>> open_;  // and bold, pixels
    std::set<std::string> openFailed_;                                                    // files logged once
};

// The desktop's and the phone's text: faces from `finders` (fontconfig, or font folders), then the shipped.
std::unique_ptr<FontBackend> makeFreeTypeFonts(std::vector<std::unique_ptr<FaceFinder>> finders);
// The phone's form: faces from these font folders (e.g. "/system/fonts"), then the shipped ones.
std::unique_ptr<FontBackend> makeFolderFonts(std::vector<std::string> folders);

}  // namespace eng
