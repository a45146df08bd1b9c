// Fuzz target: a font file as the text backend meets it: read by the folder finder, then opened, sized,
// shaped and drawn whatever the finder made of it (as fontconfig may hand over a file that has since
// changed), bold and not, in Latin and Japanese, at two scales.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/text/ft_font.h"
#include "fuzz_files.h"

namespace {

// Hands over the one file, as asked in bold or not.
class OneFile : public eng::FaceFinder {
  public:
    explicit OneFile(std::string file) : file_(std::move(file)) {}
    std::optional<eng::FontFace> find(const eng::FaceWish& wish) override {
        return eng::FontFace{file_, 0, "fuzz", wish.bold};
    }
    std::string where() const override { return file_; }

  private:
    std::string file_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = fuzz::scratch();
    const std::string file = dir + "/fuzz.ttf";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    eng::resetEngine();
    eng::engine().device.setQuiet(true);
    eng::engine().files.setRoots({dir});  // no shipped face: the input is all there is

    eng::FolderFaces folder({dir});
    folder.find({"Arial-BoldMT", false, true});
    folder.find({"", true, false});

    std::vector<std::unique_ptr<eng::FaceFinder>> finders;
    finders.push_back(std::make_unique<OneFile>(file));
    eng::FreeTypeFonts fonts(std::move(finders));
    for (const char* name : {"Arial-BoldMt", "HiraKakuProN-W6", "Other"})
        for (const char* text : {"Hint At", "あア漢\nna", " "}) {
            eng::TextStyle style{name, 18, 60, eng::TextAlign::Center};
            fonts.measure(text, style);
            fonts.render(text, style, 2);
            fonts.render(text, {name, 7}, 3);
        }
    return 0;
}
