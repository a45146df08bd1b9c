// Text on FreeType: font names to faces through the finders, lines broken at spaces and between wide
// characters, runs of one face each drawn on a shared baseline.
#include "engine/text/ft_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/device.h"
#include "engine/text/ft_face.h"

namespace eng {

namespace {

// Labels are drawn at 2 pixels a point; measuring at the same scale keeps box and texture in step.
constexpr float kMeasureScale = 2;
// The folder of the resource roots that holds the faces shipped with the game.
constexpr const char* kShippedFolder = "fonts";

// The names the game asks for and what they need of a face.
struct FontName {
    const char* name;  // PostScript name as the game spells it
    bool japanese, bold;
};
constexpr FontName kFontNames[] = {
    {"Arial-BoldMT", false, true},
    {"Arial-BoldMt", false, true},  // the same face with a lower-case t
    {"HiraKakuProN-W6", true, true},
};
constexpr const char* kJapaneseName = "HiraKakuProN-W6";

std::u32string decode(const std::string& s) {
    std::u32string out;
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
            out += char32_t(0xFFFD);  // a stray byte: shown as a replacement, never read past
            ++i;
            continue;
        }
        out += cp;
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
struct FreeTypeFonts::Layout {
    struct Run {
        SizedFace* font;
        SizedFace::Run shaped;
        int x;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    std::vector<Line> lines;
    int lineSkip = 0, ascent = 0, width = 0, height = 0;
};

FreeTypeFonts::FreeTypeFonts(std::vector<std::unique_ptr<FaceFinder>> finders)
    : finders_(std::move(finders)) {
    finders_.push_back(FolderFaces::inResources(kShippedFolder));
}

FreeTypeFonts::~FreeTypeFonts() {
    open_.clear();  // sizes before their files, files before their library
    files_.clear();
    if (lib_) FT_Done_FreeType(lib_);
}

void FreeTypeFonts::start() {
    started_ = true;
    if (FT_Init_FreeType(&lib_) != 0) {
        lib_ = nullptr;
        logf("fonts: FreeType cannot start; labels will be blank");
        return;
    }
    if (auto f = find({"", false, false}, "Latin text")) defaultFace_ = *f;
    if (defaultFace_.file.empty()) {
        std::string where;
        for (const auto& finder : finders_) where += (where.empty() ? "" : ", ") + finder->where();
        logf("fonts: no font found (looked in %s); labels will be blank", where.c_str());
        return;
    }
    japaneseFace_ = face(kJapaneseName);
    if (auto f = finders_.back()->find({"", true, false})) shippedFace_ = *f;
}

bool FreeTypeFonts::usable() {
    if (!started_) start();
    return lib_ && !defaultFace_.file.empty();
}

// The first finder's face; a stand-in from the shipped faces is said once, with what it stands for.
std::optional<FontFace> FreeTypeFonts::find(const FaceWish& wish, const std::string& what) {
    for (size_t i = 0; i < finders_.size(); ++i) {
        std::optional<FontFace> f = finders_[i]->find(wish);
        if (!f) continue;
        if (i + 1 == finders_.size())
            logf("fonts: no installed face for %s; using the game's own %s", what.c_str(), f->file.c_str());
        return f;
    }
    return std::nullopt;
}

const FontFace& FreeTypeFonts::face(const std::string& fontName) {
    if (!started_) start();
    auto it = faces_.find(fontName);
    if (it != faces_.end()) return it->second;
    const FontName* known = nullptr;
    for (const FontName& f : kFontNames)
        if (fontName == f.name) known = &f;
    std::optional<FontFace> found;
    if (known) {
        found = find({known->name, known->japanese, known->bold}, "\"" + fontName + "\"");
        if (!found) logf("fonts: no installed face for \"%s\"; using the default", fontName.c_str());
    } else if (unknownLogged_.insert(fontName).second) {
        logf("fonts: unknown font \"%s\"; using the default", fontName.c_str());
    }
    return faces_[fontName] = found.value_or(defaultFace_);
}

SizedFace* FreeTypeFonts::open(const FontFace& f, int pixels) {
    if (!lib_ || f.file.empty() || openFailed_.count(f.file)) return nullptr;
    auto key = std::make_tuple(f.file, f.index, f.embolden, pixels);
    if (auto it = open_.find(key); it != open_.end()) return it->second.get();
    std::string error;
    auto& file = files_[{f.file, f.index}];
    if (!file) file = FaceFile::open(lib_, f, error);
    std::unique_ptr<SizedFace> face = file ? SizedFace::open(*file, f.embolden, pixels, error) : nullptr;
    if (!face) {
        logf("fonts: cannot open \"%s\": %s", f.file.c_str(), error.c_str());
        openFailed_.insert(f.file);
        return nullptr;
    }
    return (open_[key] = std::move(face)).get();
}

// The faces a text in `fontName` draws with, in the order a glyph tries them: its own (the default, or the
// shipped face, when its own does not open), the Japanese face, the shipped face.
std::vector<SizedFace*> FreeTypeFonts::chain(const std::string& fontName, int pixels) {
    SizedFace* own = open(face(fontName), pixels);
    if (!own) own = open(defaultFace_, pixels);
    if (!own) own = open(shippedFace_, pixels);
    if (!own) return {};
    std::vector<SizedFace*> out{own};
    for (const FontFace* f : {&japaneseFace_, &shippedFace_}) {
        SizedFace* s = open(*f, pixels);
        if (s && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
    return out;
}

const FontFace& FreeTypeFonts::faceFor(const std::string& fontName, char32_t cp) {
    const FontFace& primary = face(fontName);
    for (const FontFace* f :
         std::initializer_list<const FontFace*>{&primary, &japaneseFace_, &shippedFace_}) {
        SizedFace* s = open(*f, 16);
        if (s && s->has(cp)) return *f;
    }
    return primary;
}

FreeTypeFonts::Layout FreeTypeFonts::layout(const std::string& utf8, const TextStyle& style, float scale) {
    Layout out;
    if (!usable() || utf8.empty()) return out;
    // Past a thousand pixels a letter is larger than any screen; a size that is no number is the smallest.
    const float want = style.size * scale;
    const int pixels = std::isfinite(want) ? int(std::lround(std::clamp(want, 1.0f, 1024.0f))) : 1;
    std::vector<SizedFace*> fonts = chain(style.font, pixels);
    if (fonts.empty()) return out;

    std::u32string glyphs = decode(utf8);
    std::vector<SizedFace*> fontOf(glyphs.size(), fonts[0]);
    out.lineSkip = fonts[0]->lineSkip();
    out.ascent = fonts[0]->ascent();
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] == U'\n' || fonts[0]->has(glyphs[i])) continue;
        for (size_t k = 1; k < fonts.size(); ++k)
            if (fonts[k]->has(glyphs[i])) {
                fontOf[i] = fonts[k];
                out.lineSkip = std::max(out.lineSkip, fonts[k]->lineSkip());
                out.ascent = std::max(out.ascent, fonts[k]->ascent());
                break;
            }
    }

    // Glyphs [b, e) as same-face runs.
    auto makeLine = [&](size_t b, size_t e) {
        Layout::Line line;
        for (size_t i = b; i < e;) {
            size_t j = i;
            while (j < e && fontOf[j] == fontOf[i]) ++j;
            Layout::Run run{fontOf[i], fontOf[i]->shape(glyphs.data() + i, j - i), line.width};
            line.width += run.shaped.width;
            line.runs.push_back(std::move(run));
            i = j;
        }
        return line;
    };
    auto isSpace = [&](size_t i) { return glyphs[i] == U' '; };
    // A box a million pixels wide is no limit at all.
    const float box = style.maxWidth * scale;
    const int wrap = box > 0 ? int(std::lround(std::min(box, 1e6f))) : 0;

    for (size_t start = 0; start <= glyphs.size();) {
        size_t stop = start;
        while (stop < glyphs.size() && glyphs[stop] != U'\n') ++stop;
        // Greedy wrapping of the paragraph [start, stop) at spaces and between wide characters.
        size_t b = start;
        while (wrap > 0 && b < stop) {
            size_t lastBreak = b, i = b + 1;
            for (; i <= stop; ++i) {
                size_t end = i;
                while (end > b && isSpace(end - 1)) --end;  // trailing spaces take no room
                if (makeLine(b, end).width > wrap) break;
                if (i < stop) {
                    char32_t prev = glyphs[i - 1], cur = glyphs[i];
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

Size FreeTypeFonts::measure(const std::string& utf8, const TextStyle& style) {
    if (!usable()) return null_.measure(utf8, style);
    Layout l = layout(utf8, style, kMeasureScale);
    return {float(l.width) / kMeasureScale, float(l.height) / kMeasureScale};
}

Image FreeTypeFonts::render(const std::string& utf8, const TextStyle& style, float scale) {
    Layout l = layout(utf8, style, scale);
    Image img;
    if (l.width <= 0 || l.height <= 0) return img;
    if (l.width > kMaxImageSide || l.height > kMaxImageSide) {
        logf("fonts: a label of %d x %d pixels is over %d a side; not drawn", l.width, l.height,
             kMaxImageSide);
        return img;
    }
    img.width = l.width;
    img.height = l.height;
    img.rgba.assign(size_t(img.width) * img.height * 4, 0);
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
    std::vector<uint8_t> alpha;
    for (size_t n = 0; n < l.lines.size(); ++n) {
        const Layout::Line& line = l.lines[n];
        int x0 = style.align == TextAlign::Left     ? 0
                 : style.align == TextAlign::Center ? (l.width - line.width) / 2
                                                    : l.width - line.width;
        for (const Layout::Run& run : line.runs) {
            const SizedFace::Run& s = run.shaped;
            if (s.width <= 0) continue;
            run.font->draw(s, alpha);
            // Runs of different faces share the line's baseline.
            int top = int(n) * l.lineSkip + l.ascent - run.font->ascent();
            for (int y = 0; y < s.height; ++y) {
                int ty = top + y;
                if (ty < 0 || ty >= img.height) continue;
                for (int x = 0; x < s.width; ++x) {
                    int tx = x0 + run.x + x;
                    if (tx < 0 || tx >= img.width) continue;
                    uint8_t& a = img.rgba[(size_t(ty) * img.width + tx) * 4 + 3];
                    int sa = alpha[size_t(y) * s.width + x];
                    a = uint8_t(sa + a * (255 - sa) / 255);
                }
            }
        }
    }
    return img;
}

std::unique_ptr<FontBackend> makeFreeTypeFonts(std::vector<std::unique_ptr<FaceFinder>> finders) {
    return std::make_unique<FreeTypeFonts>(std::move(finders));
}

std::unique_ptr<FontBackend> makeFolderFonts(std::vector<std::string> folders) {
    std::vector<std::unique_ptr<FaceFinder>> finders;
    finders.push_back(std::make_unique<FolderFaces>(std::move(folders)));
    return makeFreeTypeFonts(std::move(finders));
}

}  // namespace eng
