// Text through SDL2_ttf on faces found by fontconfig: the game's PostScript names mapped to installed
// families, with a Japanese face standing in for glyphs the chosen face lacks.
#include "engine/text/ttf_font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/device.h"
#include "engine/sdl/sdl_log.h"

namespace eng {

namespace {

// Labels are drawn at 2 pixels a point; measuring at the same scale keeps box and texture in step.
constexpr float kMeasureScale = 2;

// The names the game asks for, as fontconfig patterns over the faces we install.
struct FontName {
    const char* name;     // PostScript name as the game spells it
    const char* pattern;  // fontconfig pattern
};
constexpr FontName kFontNames[] = {
    {"Arial-BoldMT", "Liberation Sans:weight=bold"},
    {"Arial-BoldMt", "Liberation Sans:weight=bold"},  // the same face with a lower-case t
    {"HiraKakuProN-W6", "sans-serif:lang=ja:weight=bold"},
};
constexpr const char* kDefaultPattern = "Liberation Sans";
constexpr const char* kJapaneseName = "HiraKakuProN-W6";
// A face only counts when it has these: Latin letters, or kana and kanji for Japanese.
const std::vector<char32_t> kLatinNeeds = {U'A', U'a'};
const std::vector<char32_t> kJapaneseNeeds = {U'あ', U'ア', U'漢'};

// Backends alive that started fontconfig; the last one to go shuts it down. Fonts are a main-thread service.
int fontconfigUsers = 0;

// Asks fontconfig for the best scalable face that has every code point in `needs`.
FontFace matchFace(const char* pattern, const std::vector<char32_t>& needs) {
    FontFace out;
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!p) return out;
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult res;
    FcFontSet* set = FcFontSort(nullptr, p, FcFalse, nullptr, &res);
    for (int i = 0; set && i < set->nfont && out.file.empty(); ++i) {
        FcCharSet* cs = nullptr;
        FcBool scalable = FcFalse;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &cs) != FcResultMatch) continue;
        if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
            continue;
        if (!std::all_of(needs.begin(), needs.end(), [&](char32_t c) { return FcCharSetHasChar(cs, c); }))
            continue;
        // Preparing applies the configuration's edits, among them synthetic bold.
        FcPattern* ready = FcFontRenderPrepare(nullptr, p, set->fonts[i]);
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        FcBool embolden = FcFalse;
        if (ready && FcPatternGetString(ready, FC_FILE, 0, &file) == FcResultMatch) {
            out.file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(ready, FC_INDEX, 0, &out.index);
            if (FcPatternGetString(ready, FC_FAMILY, 0, &family) == FcResultMatch)
                out.family = reinterpret_cast<const char*>(family);
            FcPatternGetBool(ready, FC_EMBOLDEN, 0, &embolden);
            out.embolden = embolden;
        }
        if (ready) FcPatternDestroy(ready);
    }
    if (set) FcFontSetDestroy(set);
    FcPatternDestroy(p);
    return out;
}

// One code point and where its bytes lie in the text.
struct Glyph {
    char32_t cp;
    size_t at, len;
};

std::vector<Glyph> decode(const std::string& s) {
    std::vector<Glyph> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        bool good = len > 0 && i + len <= s.size();
        for (size_t k = 1; good && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            good = (c >> 6) == 2;
            cp = cp << 6 | (c & 0x3F);
        }
        if (!good) {
            out.push_back({0xFFFD, i, 1});  // a stray byte: shown as a replacement, never read past
            ++i;
            continue;
        }
        out.push_back({cp, i, len});
        i += len;
    }
    return out;
}

bool isWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
// Japanese punctuation that may not start a line, and brackets that may not end one.
bool noBreakBefore(char32_t c) {
    return std::u32string_view(U"、。，．・：；？！ー）」』】〉》ぁぃぅぇぉっゃゅょァィゥェォッャュョ")
               .find(c) != std::u32string_view::npos;
}
bool noBreakAfter(char32_t c) {
    return std::u32string_view(U"（「『【〈《").find(c) != std::u32string_view::npos;
}

}  // namespace

// Text broken into lines of same-face runs, in pixels at one scale.
struct TtfFontBackend::Layout {
    struct Run {
        TTF_Font* font;
        std::string text;
        int x, w;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    std::vector<Line> lines;
    int lineSkip = 0, ascent = 0, width = 0, height = 0;
};

TtfFontBackend::TtfFontBackend() {
    routeSdlLog();
    if (TTF_Init() != 0) {
        logf("fonts: SDL_ttf cannot start: %s", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    if (!FcInit()) {
        logf("fonts: fontconfig cannot start");
        return;
    }
    ++fontconfigUsers;
    fcStarted_ = true;
    defaultFace_ = matchFace(kDefaultPattern, kLatinNeeds);
    japaneseFace_ = face(kJapaneseName);
    if (defaultFace_.file.empty()) logf("fonts: no usable face for \"%s\"", kDefaultPattern);
}

TtfFontBackend::~TtfFontBackend() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
    // The last backend lets fontconfig free its configuration (else it stays allocated to the end).
    if (fcStarted_ && --fontconfigUsers == 0) FcFini();
}

const FontFace& TtfFontBackend::face(const std::string& fontName) {
    auto it = faces_.find(fontName);
    if (it != faces_.end()) return it->second;
    const FontName* known = nullptr;
    for (const FontName& f : kFontNames)
        if (fontName == f.name) known = &f;
    FontFace found;
    if (known) {
        bool japanese = std::string_view(known->pattern).find("lang=ja") != std::string_view::npos;
        found = matchFace(known->pattern, japanese ? kJapaneseNeeds : kLatinNeeds);
        if (found.file.empty())
            logf("fonts: no installed face for \"%s\"; using the default", fontName.c_str());
    } else if (unknownLogged_.insert(fontName).second) {
        logf("fonts: unknown font \"%s\"; using the default", fontName.c_str());
    }
    if (found.file.empty()) found = defaultFace_;
    return faces_[fontName] = found;
}

TTF_Font* TtfFontBackend::open(const FontFace& f, int pixels) {
    auto key = std::make_tuple(f.file, f.index, pixels);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    if (f.file.empty() || openFailed_.count(key)) return nullptr;
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), pixels, f.index);
    if (!font) {
        logf("fonts: cannot open \"%s\": %s", f.file.c_str(), TTF_GetError());
        openFailed_.insert(key);
        return nullptr;
    }
    if (f.embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return open_[key] = font;
}

const FontFace& TtfFontBackend::faceFor(const std::string& fontName, char32_t cp) {
    const FontFace& primary = face(fontName);
    TTF_Font* f = open(primary, 16);
    if (f && TTF_GlyphIsProvided32(f, cp)) return primary;
    TTF_Font* ja = open(japaneseFace_, 16);
    if (ja && TTF_GlyphIsProvided32(ja, cp)) return japaneseFace_;
    return primary;
}

TtfFontBackend::Layout TtfFontBackend::layout(const std::string& utf8, const TextStyle& style, float scale) {
    Layout out;
    const int pixels = std::max(1, int(std::lround(style.size * scale)));
    TTF_Font* primary = open(face(style.font), pixels);
    if (!primary || utf8.empty()) return out;
    TTF_Font* fallback = open(japaneseFace_, pixels);

    std::vector<Glyph> glyphs = decode(utf8);
    std::vector<TTF_Font*> fontOf(glyphs.size(), primary);
    bool usesFallback = false;
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (fallback && !TTF_GlyphIsProvided32(primary, glyphs[i].cp) &&
            TTF_GlyphIsProvided32(fallback, glyphs[i].cp)) {
            fontOf[i] = fallback;
            usesFallback = true;
        }
    out.lineSkip = TTF_FontLineSkip(primary);
    out.ascent = TTF_FontAscent(primary);
    if (usesFallback) {
        out.lineSkip = std::max(out.lineSkip, TTF_FontLineSkip(fallback));
        out.ascent = std::max(out.ascent, TTF_FontAscent(fallback));
    }

    // Glyphs [b, e) as same-face runs.
    auto makeLine = [&](size_t b, size_t e) {
        Layout::Line line;
        for (size_t i = b; i < e;) {
            size_t j = i;
            while (j < e && fontOf[j] == fontOf[i]) ++j;
            Layout::Run run{fontOf[i],
                            utf8.substr(glyphs[i].at, glyphs[j - 1].at + glyphs[j - 1].len - glyphs[i].at),
                            line.width, 0};
            int h = 0;
            TTF_SizeUTF8(run.font, run.text.c_str(), &run.w, &h);
            line.width += run.w;
            line.runs.push_back(std::move(run));
            i = j;
        }
        return line;
    };
    auto isSpace = [&](size_t i) { return glyphs[i].cp == U' '; };
    const int wrap = style.maxWidth > 0 ? int(std::lround(style.maxWidth * scale)) : 0;

    for (size_t start = 0; start <= glyphs.size();) {
        size_t stop = start;
        while (stop < glyphs.size() && glyphs[stop].cp != U'\n') ++stop;
        // Greedy wrapping of the paragraph [start, stop) at spaces and between wide characters.
        size_t b = start;
        while (wrap > 0 && b < stop) {
            size_t lastBreak = b, i = b + 1;
            for (; i <= stop; ++i) {
                size_t end = i;
                while (end > b && isSpace(end - 1)) --end;  // trailing spaces take no room
                if (makeLine(b, end).width > wrap) break;
                if (i < stop) {
                    char32_t prev = glyphs[i - 1].cp, cur = glyphs[i].cp;
                    bool spaceBreak = prev == U' ' && cur != U' ';
                    bool wideBreak =
                        (isWide(prev) || isWide(cur)) && !noBreakBefore(cur) && !noBreakAfter(prev);
                    if (spaceBreak || wideBreak) lastBreak = i;
                }
            }
            if (i > stop) break;  // the rest fits
            size_t cut =
                lastBreak > b ? lastBreak : std::max(b + 1, i - 1);  // a word wider than the box is cut
            size_t end = cut;
            while (end > b && isSpace(end - 1)) --end;
            out.lines.push_back(makeLine(b, end));
            b = cut;
            while (b < stop && isSpace(b)) ++b;
        }
        if (b < stop || wrap == 0 || b == start) {
            size_t end = stop;
            if (wrap > 0)
                while (end > b && isSpace(end - 1)) --end;
            out.lines.push_back(makeLine(b, end));
        }
        start = stop + 1;
    }
    for (const Layout::Line& l : out.lines) out.width = std::max(out.width, l.width);
    if (wrap > 0) out.width = wrap;
    out.height = out.lineSkip * int(out.lines.size());
    return out;
}

Size TtfFontBackend::measure(const std::string& utf8, const TextStyle& style) {
    Layout l = layout(utf8, style, kMeasureScale);
    return {float(l.width) / kMeasureScale, float(l.height) / kMeasureScale};
}

Image TtfFontBackend::render(const std::string& utf8, const TextStyle& style, float scale) {
    Layout l = layout(utf8, style, scale);
    Image img;
    if (l.width <= 0 || l.height <= 0) return img;
    img.width = l.width;
    img.height = l.height;
    img.rgba.assign(size_t(img.width) * img.height * 4, 0);
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
    for (size_t n = 0; n < l.lines.size(); ++n) {
        const Layout::Line& line = l.lines[n];
        int x0 = style.align == TextAlign::Left     ? 0
                 : style.align == TextAlign::Center ? (l.width - line.width) / 2
                                                    : l.width - line.width;
        for (const Layout::Run& run : line.runs) {
            SDL_Surface* drawn =
                TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!drawn) continue;  // e.g. only spaces
            SDL_Surface* s = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(drawn);
            if (!s) continue;
            // Runs of different faces share the line's baseline.
            int top = int(n) * l.lineSkip + l.ascent - TTF_FontAscent(run.font);
            for (int y = 0; y < s->h; ++y) {
                int ty = top + y;
                if (ty < 0 || ty >= img.height) continue;
                auto* src = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
                for (int x = 0; x < s->w; ++x) {
                    int tx = x0 + run.x + x;
                    if (tx < 0 || tx >= img.width) continue;
                    uint8_t& a = img.rgba[(size_t(ty) * img.width + tx) * 4 + 3];
                    int sa = src[x * 4 + 3];
                    a = uint8_t(sa + a * (255 - sa) / 255);
                }
            }
            SDL_FreeSurface(s);
        }
    }
    return img;
}

std::unique_ptr<FontBackend> makeTtfFonts() {
    auto fonts = std::make_unique<TtfFontBackend>();
    if (!fonts->usable()) {
        logf("fonts: no TrueType text; labels will be blank");
        return std::make_unique<NullFontBackend>();
    }
    return fonts;
}

}  // namespace eng
