// Where text faces come from: the kinds of face the game's font names ask for, and the finders that look
// them up (fontconfig on the desktop, font folders on a phone and in the shipped resources).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// A face on disk.
struct FontFace {
    std::string file;
    int index = 0;          // face inside a collection file
    std::string family;     // the face's family name
    bool embolden = false;  // bold asked of a face that is not bold: drawn bolder
    bool operator==(const FontFace&) const = default;
};

// What a font name asks for: a PostScript name, and what any stand-in must be.
struct FaceWish {
    std::string postscript;  // e.g. "Arial-BoldMT"; "" for the default face
    bool japanese = false;   // must have kana and kanji, else Latin letters
    bool bold = false;
};

class FaceFinder {
  public:
    virtual ~FaceFinder() = default;
    // The best face for the wish, or nothing when this finder knows none that has its letters.
    virtual std::optional<FontFace> find(const FaceWish& wish) = 0;
    // For log lines: where this finder looks.
    virtual std::string where() const = 0;
};

// The code points a face must have to count: Latin letters, or kana and kanji (the shipped face is cut with
// them: tools/fonts/subset.py).
const std::vector<char32_t>& neededLetters(bool japanese);

// Faces in font folders (TrueType, OpenType and collections, three folders deep). Scanned once, on the first
// look-up. A face named exactly as asked wins; then the families a wish prefers, in order; then any face
// with the letters; among those, upright before italic, then the weight nearest the one asked.
class FolderFaces : public FaceFinder {
  public:
    explicit FolderFaces(std::vector<std::string> folders);
    // The folder `name` inside each resource root, as the engine's files find them at the first look-up.
    static std::unique_ptr<FolderFaces> inResources(std::string name);
    std::optional<FontFace> find(const FaceWish& wish) override;
    std::string where() const override;

  private:
    struct Entry {
        FontFace face;
        std::string postscript;
        int weight = 400;  // 100 to 900
        bool italic = false;
        bool latin = false, japanese = false;
    };
    void scan();
    std::vector<std::string> folders_;
    std::string resourceFolder_;  // set: folders_ come from the resource roots at the scan
    bool scanned_ = false;
    std::vector<Entry> entries_;
};

}  // namespace eng
