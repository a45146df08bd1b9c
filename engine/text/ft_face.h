// One face at one pixel size on FreeType: line metrics, glyph coverage, and single-line runs shaped and
// drawn as labels always were (hinted advances, pair kerning, grey antialiasing, a smeared synthetic bold).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/faces.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_SizeRec_;

namespace eng {

// A face's file, opened once for all the sizes drawn from it.
class FaceFile {
  public:
    // Null, with the reason in `error`, when the file is missing, damaged or not a scalable face.
    static std::unique_ptr<FaceFile> open(FT_LibraryRec_* lib, const FontFace& face, std::string& error);
    ~FaceFile();
    FaceFile(const FaceFile&) = delete;
    FaceFile& operator=(const FaceFile&) = delete;
    FT_FaceRec_* face() const { return face_; }

  private:
    FaceFile() = default;
    FT_FaceRec_* face_ = nullptr;
};

class SizedFace {
  public:
    // Null, with the reason in `error`, when the face cannot take the size. Lives no longer than `file`.
    static std::unique_ptr<SizedFace> open(FaceFile& file, bool embolden, int pixels, std::string& error);
    ~SizedFace();
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    // The face has a glyph for `cp` that loads (a damaged face may name glyphs it cannot give).
    bool has(char32_t cp);
    int ascent() const { return ascent_; }
    int lineSkip() const { return lineSkip_; }

    // A run of code points on one line: its box in pixels and where each glyph's origin lies in it.
    struct Run {
        struct Placed {
            uint32_t glyph;
            int64_t x, y;  // 26.6 pixels, before the box's start offset
        };
        std::vector<Placed> glyphs;
        int width = 0, height = 0;
        int xstart = 0, ystart = 0;  // moves glyphs that reach left of or above the origin into the box
    };
    Run shape(const char32_t* cps, size_t n);
    // Coverage of the run into `alpha` (width × height of the run), glyphs combined by their maximum bits.
    void draw(const Run& run, std::vector<uint8_t>& alpha);

  private:
    struct Glyph {
        int left = 0, top = 0, width = 0, rows = 0;
        int64_t advance = 0;  // 26.6
        bool loaded = false;
        std::vector<uint8_t> pixels;  // width × rows coverage
    };
    SizedFace() = default;
    void activate() const;
    const Glyph& glyph(uint32_t index);
    int64_t kerning(uint32_t left, uint32_t right) const;

    FT_FaceRec_* face_ = nullptr;  // the file's, shared with its other sizes
    FT_SizeRec_* size_ = nullptr;
    int pixels_ = 0;
    int ascent_ = 0, height_ = 0, lineSkip_ = 0;
    int overhang_ = 0;      // synthetic bold's extra pixels a glyph
    int64_t kernMult_ = 0;  // font units to 26.6 pixels, 16.16
    bool kerns_ = false;
    std::map<uint32_t, Glyph> glyphs_;
};

}  // namespace eng
