// Faces found by reading the font files of a few folders with FreeType: a phone's system fonts, the faces
// shipped with the game.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <tuple>

#include "engine/engine.h"
#include "engine/text/faces.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Enough for any phone's font folder; a folder of thousands is not a font folder.
constexpr size_t kMaxFiles = 4000;
constexpr int kMaxDepth = 3;

// Families that stand in for the game's faces, best first, as phones and desktops name them.
const std::vector<std::string> kLatinFamilies = {"Arial",     "Liberation Sans", "Arimo",    "Roboto",
                                                 "Helvetica", "DejaVu Sans",     "Noto Sans"};
const std::vector<std::string> kJapaneseFamilies = {
    "Hiragino Kaku Gothic ProN", "Noto Sans CJK JP",   "Noto Sans JP",
    "Source Han Sans JP",        "IPAGothic",          "IPAPGothic",
    "Droid Sans Japanese",       "Droid Sans Fallback"};

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isFontFile(const fs::path& p) {
    std::string ext = lower(p.extension().string());
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".otc";
}

// The face has the letters, and the first of them has a shape: a cut-off file still names its glyphs, and
// FreeType gives the ones past its end as empty.
bool hasAll(FT_Face face, const std::vector<char32_t>& letters) {
    if (!std::all_of(letters.begin(), letters.end(),
                     [&](char32_t c) { return FT_Get_Char_Index(face, FT_ULong(c)) != 0; }))
        return false;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(letters[0])), FT_LOAD_NO_SCALE) != 0)
        return false;
    const FT_GlyphSlot g = face->glyph;
    return g->format == FT_GLYPH_FORMAT_OUTLINE ? g->outline.n_contours > 0 : g->bitmap.rows > 0;
}

// The sorted font files under the folders, a few levels deep.
std::vector<std::string> fontFiles(const std::vector<std::string>& folders) {
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end && files.size() < kMaxFiles; it.increment(ec)) {
            if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
            if (it->is_regular_file(ec) && isFontFile(it->path())) files.push_back(it->path().string());
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

}  // namespace

const std::vector<char32_t>& neededLetters(bool japanese) {
    static const std::vector<char32_t> latin = {U'A', U'a'};
    static const std::vector<char32_t> kana = {U'あ', U'ア', U'漢'};
    return japanese ? kana : latin;
}

FolderFaces::FolderFaces(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::unique_ptr<FolderFaces> FolderFaces::inResources(std::string name) {
    auto f = std::make_unique<FolderFaces>(std::vector<std::string>{});
    f->resourceFolder_ = std::move(name);
    return f;
}

std::string FolderFaces::where() const {
    if (!resourceFolder_.empty() && !scanned_) return "the resources' \"" + resourceFolder_ + "\" folders";
    std::string out;
    for (const std::string& f : folders_) out += (out.empty() ? "" : ", ") + f;
    return out.empty() ? "no font folder" : out;
}

void FolderFaces::scan() {
    scanned_ = true;
    if (!resourceFolder_.empty()) folders_ = engine().files.allPaths(resourceFolder_);
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return;
    for (const std::string& file : fontFiles(folders_)) {
        FT_Long faces = 1;
        for (FT_Long i = 0; i < faces; ++i) {
            FT_Face face = nullptr;
            if (FT_New_Face(lib, file.c_str(), i, &face) != 0) break;  // damaged or not a font: skipped
            faces = std::min<FT_Long>(face->num_faces, 64);
            if (FT_IS_SCALABLE(face) && FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
                Entry e;
                e.face = {file, int(i), face->family_name ? face->family_name : "", false};
                const char* ps = FT_Get_Postscript_Name(face);
                e.postscript = ps ? ps : "";
                auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
                e.weight = os2 && os2->usWeightClass >= 100 && os2->usWeightClass <= 900 ? os2->usWeightClass
                           : (face->style_flags & FT_STYLE_FLAG_BOLD)                    ? 700
                                                                                         : 400;
                e.italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
                e.latin = hasAll(face, neededLetters(false));
                e.japanese = hasAll(face, neededLetters(true));
                if (e.latin || e.japanese) entries_.push_back(std::move(e));
            }
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(lib);
}

std::optional<FontFace> FolderFaces::find(const FaceWish& wish) {
    if (!scanned_) scan();
    const std::vector<std::string>& families = wish.japanese ? kJapaneseFamilies : kLatinFamilies;
    const int wanted = wish.bold ? 700 : 400;
    const Entry* best = nullptr;
    std::tuple<int, size_t, bool, int> bestRank;
    for (const Entry& e : entries_) {
        if (wish.japanese ? !e.japanese : !e.latin) continue;
        size_t family = families.size();
        for (size_t k = 0; k < families.size(); ++k)
            if (lower(families[k]) == lower(e.face.family)) family = std::min(family, k);
        std::tuple<int, size_t, bool, int> rank{wish.postscript.empty() || e.postscript != wish.postscript,
                                                family, e.italic, std::abs(e.weight - wanted)};
        if (!best || rank < bestRank) {  // entries are in file order: the first of equals wins
            best = &e;
            bestRank = rank;
        }
    }
    if (!best) return std::nullopt;
    FontFace out = best->face;
    out.embolden = wish.bold && best->weight <= 500;
    return out;
}

}  // namespace eng
