// Text benchmark: laying out and drawing the game's labels on FreeType (the faces fontconfig finds), and
// the first look-up of a font folder as a phone's host names it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/font.h"
#include "engine/text/faces.h"
#include "host/backends.h"

namespace {

// A message window's text in each language, wrapped as the windows wrap it, and a button's label.
struct Label {
    const char* text;
    eng::TextStyle style;
};
const Label kLabels[] = {
    {"迷ってしまったら\n広告を見てヒントを得よう", {"HiraKakuProN-W6", 20, 280, eng::TextAlign::Center}},
    {"If you get lost, watch an ad and get a hint", {"Arial-BoldMt", 20, 280, eng::TextAlign::Center}},
    {"Start", {"Arial-BoldMt", 19}},
};

std::unique_ptr<eng::FontBackend> warmFonts() {
    eng::resetEngine();
    eng::engine().device.setQuiet(true);
    auto fonts = host::textFonts();
    for (const Label& l : kLabels) fonts->render(l.text, l.style, 2);  // faces opened, glyphs cached
    return fonts;
}

void BM_TextMeasure(benchmark::State& state) {
    auto fonts = warmFonts();
    for (auto _ : state)
        for (const Label& l : kLabels) benchmark::DoNotOptimize(fonts->measure(l.text, l.style));
    eng::resetEngine();
}
BENCHMARK(BM_TextMeasure)->Unit(benchmark::kMicrosecond);

void BM_TextRender(benchmark::State& state) {
    auto fonts = warmFonts();
    for (auto _ : state)
        for (const Label& l : kLabels) benchmark::DoNotOptimize(fonts->render(l.text, l.style, 2));
    eng::resetEngine();
}
BENCHMARK(BM_TextRender)->Unit(benchmark::kMicrosecond);

// Every face under /usr/share/fonts read once, as a phone's /system/fonts is at its first text.
void BM_FontFolderScan(benchmark::State& state) {
    for (auto _ : state) {
        eng::FolderFaces faces({"/usr/share/fonts"});
        benchmark::DoNotOptimize(faces.find({"HiraKakuProN-W6", true, true}));
    }
}
BENCHMARK(BM_FontFolderScan)->Unit(benchmark::kMillisecond);

}  // namespace
