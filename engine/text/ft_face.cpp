// One FreeType face at one pixel size: metrics rounded up to whole pixels, hinted glyphs in 256 levels of
// grey, runs laid out on the pen's 26.6 position with the face's pair kerning.
#include "engine/text/ft_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_SIZES_H

#include <algorithm>

#include "engine/files.h"

namespace eng {

namespace {

// Whole pixels of a 26.6 value, rounding down or up; exact for negative values too.
int floor26(int64_t v) {
    return int((v & -64) / 64);
}
int ceil26(int64_t v) {
    return floor26(v + 63);
}

// A cache this size holds every glyph the game's texts use at each size; past it, glyphs start over.
constexpr size_t kMaxGlyphs = 4096;
// Real faces keep their lines within two sizes and a glyph within a few; a damaged face's numbers can ask
// for gigabytes. Lines beyond this many sizes refuse the face, glyphs beyond it are left out.
constexpr int kMaxSizes = 8;

}  // namespace

std::unique_ptr<FaceFile> FaceFile::open(FT_Library lib, const FontFace& f, std::string& error) {
    // FreeType's open of a named pipe would wait for a writer.
    if (!Files::isFile(f.file)) {
        error = "not a regular file";
        return nullptr;
    }
    std::unique_ptr<FaceFile> out(new FaceFile);
    if (FT_Error e = FT_New_Face(lib, f.file.c_str(), f.index, &out->face_); e != 0) {
        out->face_ = nullptr;
        error = "FreeType cannot read it (error " + std::to_string(e) + ")";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(out->face_) || out->face_->units_per_EM == 0) {
        error = "not a scalable face";
        return nullptr;
    }
    FT_Select_Charmap(out->face_, FT_ENCODING_UNICODE);  // failing that, the face's own charmap stays
    return out;
}

FaceFile::~FaceFile() {
    if (face_) FT_Done_Face(face_);
}

std::unique_ptr<SizedFace> SizedFace::open(FaceFile& file, bool embolden, int pixels, std::string& error) {
    std::unique_ptr<SizedFace> out(new SizedFace);
    FT_Face face = out->face_ = file.face();
    FT_Error e = FT_New_Size(face, &out->size_);
    if (e == 0) {
        out->activate();
        e = FT_Set_Char_Size(face, 0, FT_F26Dot6(pixels) * 64, 0, 0);
    }
    if (e != 0) {
        error = "FreeType cannot size it (error " + std::to_string(e) + ")";
        return nullptr;
    }
    const FT_Fixed yScale = face->size->metrics.y_scale;
    out->ascent_ = ceil26(FT_MulFix(face->ascender, yScale));
    out->height_ = ceil26(FT_MulFix(face->ascender - face->descender, yScale));
    out->lineSkip_ = ceil26(FT_MulFix(face->height, yScale));
    const int limit = kMaxSizes * pixels;
    if (std::abs(out->ascent_) > limit || out->height_ < 0 || out->height_ > limit || out->lineSkip_ < 0 ||
        out->lineSkip_ > limit) {
        error = "its lines are out of all proportion (" + std::to_string(out->lineSkip_) +
                " pixels a line at " + std::to_string(pixels) + ")";
        return nullptr;
    }
    out->pixels_ = pixels;
    if (embolden) out->overhang_ = std::max(0, int(face->size->metrics.y_ppem) / 10);
    // Kerning pairs in font units, scaled to 26.6 pixels through a 16.16 factor.
    const int64_t upem = face->units_per_EM;
    const int64_t xScale = (int64_t(face->size->metrics.x_scale) * upem + (1 << 15)) >> 16;
    out->kernMult_ = (xScale << 16) / upem;
    out->kerns_ = FT_HAS_KERNING(face);
    return out;
}

SizedFace::~SizedFace() {
    if (size_) FT_Done_Size(size_);
}

// The face's sizes take turns: each call that loads a glyph first makes its own size the face's.
void SizedFace::activate() const {
    if (face_->size != size_) FT_Activate_Size(size_);
}

bool SizedFace::has(char32_t cp) {
    uint32_t index = FT_Get_Char_Index(face_, FT_ULong(cp));
    return index != 0 && glyph(index).loaded;
}

int64_t SizedFace::kerning(uint32_t left, uint32_t right) const {
    FT_Vector v{0, 0};
    if (!kerns_ || !left || !right || FT_Get_Kerning(face_, left, right, FT_KERNING_UNSCALED, &v) != 0)
        return 0;
    const int64_t em = int64_t(pixels_) * 64;  // no pair of a real face moves by more than a size
    return std::clamp((int64_t(v.x) * kernMult_ + 32768) >> 16, -em, em);
}

const SizedFace::Glyph& SizedFace::glyph(uint32_t index) {
    if (auto it = glyphs_.find(index); it != glyphs_.end()) return it->second;
    if (glyphs_.size() >= kMaxGlyphs) glyphs_.clear();
    Glyph& g = glyphs_[index];
    activate();
    // A glyph that does not load or render (a damaged face) takes no room and draws nothing.
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    // The bitmap's place and size as loading sets them, checked before anything is drawn.
    const int64_t limit = int64_t(kMaxSizes) * pixels_;
    auto outOfProportion = [&] {
        return slot->advance.x < 0 || slot->advance.x > limit * 64 || slot->bitmap.width > limit ||
               slot->bitmap.rows > limit || std::abs(slot->bitmap_left) > limit ||
               std::abs(slot->bitmap_top) > limit;
    };
    if (outOfProportion() || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || outOfProportion()) return g;
    g.loaded = true;
    g.advance = slot->advance.x;
    FT_Bitmap gray;
    FT_Bitmap_Init(&gray);
    const FT_Bitmap* src = &slot->bitmap;
    int levels = 256;
    if (src->pixel_mode != FT_PIXEL_MODE_GRAY) {  // an embedded bitmap: one, two or four bits a pixel
        if (FT_Bitmap_Convert(face_->glyph->library, src, &gray, 1) != 0 || gray.num_grays < 2) {
            FT_Bitmap_Done(face_->glyph->library, &gray);
            return g;
        }
        src = &gray;
        levels = gray.num_grays;
    }
    if (src->pitch < 0) {  // bottom-up rows: no face we know of gives them
        FT_Bitmap_Done(face_->glyph->library, &gray);
        return g;
    }
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.rows = src->width > 0 ? int(src->rows) : 0;
    g.width = int(src->width) + overhang_;
    g.pixels.assign(size_t(g.width) * size_t(g.rows), 0);
    for (int y = 0; y < g.rows; ++y) {
        const uint8_t* row = src->buffer + size_t(y) * size_t(src->pitch);
        uint8_t* out = g.pixels.data() + size_t(y) * g.width;
        for (unsigned x = 0; x < src->width; ++x) out[x] = uint8_t(row[x] * 255 / (levels - 1));
        // Synthetic bold: each pass adds every pixel's left neighbour to it.
        for (int pass = 0; pass < overhang_; ++pass)
            for (int x = g.width - 1; x > 0; --x) out[x] = uint8_t(std::min(255, out[x] + out[x - 1]));
    }
    FT_Bitmap_Done(face_->glyph->library, &gray);
    return g;
}

SizedFace::Run SizedFace::shape(const char32_t* cps, size_t n) {
    Run run;
    int64_t x = 0;
    int minx = 0, maxx = 0, miny = 0, maxy = height_;
    uint32_t prev = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t index = FT_Get_Char_Index(face_, FT_ULong(cps[i]));  // 0: the face's missing-glyph box
        x += kerning(prev, index);
        prev = index;
        const Glyph& g = glyph(index);
        Run::Placed p{index, x, int64_t(ascent_) * 64};
        run.glyphs.push_back(p);
        x += g.advance;
        int left = floor26(p.x) + g.left, top = floor26(p.y) - g.top;
        minx = std::min(minx, left);
        maxx = std::max(maxx, left + g.width);
        miny = std::min(miny, top);
        maxy = std::max(maxy, top + g.rows);
    }
    maxx = std::max(maxx, floor26(x));  // a run of spaces still has its width
    run.width = maxx - minx;
    run.height = maxy - miny;
    run.xstart = -minx;
    run.ystart = -miny;
    return run;
}

void SizedFace::draw(const Run& run, std::vector<uint8_t>& alpha) {
    alpha.assign(size_t(run.width) * size_t(run.height), 0);
    for (const Run::Placed& p : run.glyphs) {
        const Glyph& g = glyph(p.glyph);
        int x0 = run.xstart + floor26(p.x) + g.left, y0 = run.ystart + floor26(p.y) - g.top;
        for (int y = std::max(0, -y0); y < g.rows && y0 + y < run.height; ++y)
            for (int x = std::max(0, -x0); x < g.width && x0 + x < run.width; ++x)
                alpha[size_t(y0 + y) * run.width + size_t(x0 + x)] |= g.pixels[size_t(y) * g.width + x];
    }
}

}  // namespace eng
