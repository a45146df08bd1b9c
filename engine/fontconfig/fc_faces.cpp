// Faces as fontconfig chooses them: a Latin sans for the Latin names, a Japanese sans for the Japanese one,
// each the best scalable face that has the letters, with fontconfig's own synthetic bold.
#include "engine/fontconfig/fc_faces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/device.h"

namespace eng {

namespace {

// Finders alive that loaded fontconfig; the last one to go lets it free its caches (else they stay
// allocated to the end). Fonts are a main-thread service.
int fontconfigUsers = 0;

class FontconfigFaces : public FaceFinder {
  public:
    FontconfigFaces() = default;
    FontconfigFaces(const FontconfigFaces&) = delete;
    FontconfigFaces& operator=(const FontconfigFaces&) = delete;
    ~FontconfigFaces() override {
        if (!config_) return;
        FcConfigDestroy(config_);
        if (--fontconfigUsers == 0) FcFini();
    }

    std::optional<FontFace> find(const FaceWish& wish) override {
        if (!loaded_) load();
        if (!config_) return std::nullopt;
        // The faces we install: Liberation Sans for Latin, any Japanese sans.
        std::string pattern = wish.japanese ? "sans-serif:lang=ja" : "Liberation Sans";
        if (wish.bold) pattern += ":weight=bold";
        return match(pattern.c_str(), neededLetters(wish.japanese));
    }
    std::string where() const override { return "fontconfig"; }

  private:
    void load() {
        loaded_ = true;
        config_ = FcInitLoadConfigAndFonts();
        if (!config_) {
            logf("fonts: fontconfig cannot start");
            return;
        }
        ++fontconfigUsers;
    }

    // The best scalable face for `pattern` that has every code point in `needs`.
    std::optional<FontFace> match(const char* pattern, const std::vector<char32_t>& needs) {
        FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
        if (!p) return std::nullopt;
        FcConfigSubstitute(config_, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult res;
        FcFontSet* set = FcFontSort(config_, p, FcFalse, nullptr, &res);
        std::optional<FontFace> out;
        for (int i = 0; set && i < set->nfont && !out; ++i) {
            FcCharSet* cs = nullptr;
            FcBool scalable = FcFalse;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &cs) != FcResultMatch) continue;
            if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
                continue;
            if (!std::all_of(needs.begin(), needs.end(), [&](char32_t c) { return FcCharSetHasChar(cs, c); }))
                continue;
            // Preparing applies the configuration's edits, among them synthetic bold.
            FcPattern* ready = FcFontRenderPrepare(config_, p, set->fonts[i]);
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            FcBool embolden = FcFalse;
            if (ready && FcPatternGetString(ready, FC_FILE, 0, &file) == FcResultMatch) {
                FontFace f;
                f.file = reinterpret_cast<const char*>(file);
                FcPatternGetInteger(ready, FC_INDEX, 0, &f.index);
                if (FcPatternGetString(ready, FC_FAMILY, 0, &family) == FcResultMatch)
                    f.family = reinterpret_cast<const char*>(family);
                FcPatternGetBool(ready, FC_EMBOLDEN, 0, &embolden);
                f.embolden = embolden;
                out = f;
            }
            if (ready) FcPatternDestroy(ready);
        }
        if (set) FcFontSetDestroy(set);
        FcPatternDestroy(p);
        return out;
    }

    bool loaded_ = false;
    FcConfig* config_ = nullptr;
};

}  // namespace

std::unique_ptr<FaceFinder> makeFontconfigFaces() {
    return std::make_unique<FontconfigFaces>();
}

}  // namespace eng
