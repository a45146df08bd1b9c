// Rendering benchmark: whole off-screen frames of the 640 × 1136 window with a tile map, 100 sprites and
// labels, beside the bare cost of writing every pixel of such a frame once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../tests/engine/data_util.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/soft_render.h"
#include "engine/sprite.h"
#include "engine/tilemap.h"
#include "host/backends.h"

namespace {

// A picture of `w` × `h` pixels in a few colours, with see-through corners like a sprite.
eng::Image picture(int w, int h, int seed) {
    eng::Image img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 4 + seed * 40), p[1] = uint8_t(y * 4), p[2] = uint8_t((x ^ y) * 8 + seed);
            p[3] = (x < 4 && y < 4) ? 0 : 255;
        }
    return img;
}

// A 30 × 30 map of 64-pixel cells over a 512 × 512 tileset: a full floor layer and a sparse upper layer.
eng::TmxMap floorMap(const std::string& tilesetPath) {
    eng::TmxMap map;
    map.width = map.height = 30;
    map.tileWidth = map.tileHeight = 64;
    eng::TmxTileset set;
    set.name = "tiles";
    set.tileWidth = set.tileHeight = 64;
    set.columns = 8;
    set.tileCount = 64;
    set.image = tilesetPath;
    set.imageWidth = set.imageHeight = 512;
    map.tilesets.push_back(set);
    for (const char* name : {"tile", "object"}) {
        eng::TmxLayer layer;
        layer.name = name;
        layer.width = layer.height = 30;
        for (int i = 0; i < 30 * 30; ++i)
            layer.gids.push_back(std::string(name) == "tile" ? uint32_t(1 + i % 64) : (i % 7 == 0 ? 9u : 0u));
        map.layers.push_back(layer);
    }
    return map;
}

void BM_RenderFrame(benchmark::State& state) {
    testutil::TempDir dir;
    eng::resetEngine();
    eng::Engine& e = eng::engine();
    e.device.setQuiet(true);
    eng::Director& d = e.director();
    d.setFrameSize({640, 1136});
    d.setDesignResolution({320, 568}, eng::ResolutionPolicy::ShowAll);
    d.setContentScaleFactor(2);
    e.setFontBackend(host::textFonts());
    eng::savePng(picture(512, 512, 0), dir.file("tiles.png"));

    auto scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create({0, 0, 0, 255}));
    auto map = eng::TileMap::create(floorMap(dir.file("tiles.png")));
    map->setPosition(0, 568 - 370 - 32 * 10);  // the map view's camera shows part of a larger floor
    scene->addChild(map);
    auto sheet = eng::make<eng::Texture>(picture(64, 64, 3), "sprite");
    for (int i = 0; i < 100; ++i) {
        auto s = eng::Sprite::createWithTexture(sheet);
        s->setPosition(float(16 + (i * 37) % 300), float(40 + (i * 53) % 500));
        if (i % 5 == 0) s->setRotation(float(i * 9));
        if (i % 7 == 0) s->setOpacity(128);
        if (i % 11 == 0) s->setFlipX(true);
        scene->addChild(s, 13);
    }
    auto bar = eng::ColorLayer::create({0, 150, 0, 220}, 320, 50);
    bar->setPosition(0, 518);
    scene->addChild(bar, 4);
    const char* texts[] = {"B1 Central Concourse", "動画の取得に失敗しました", "Exits 12/40"};
    for (int i = 0; i < 3; ++i) {
        auto label = eng::Label::create(texts[i], i == 1 ? "HiraKakuProN-W6" : "Arial-BoldMt", 19);
        label->setPosition(160, float(543 - 160 * i));
        scene->addChild(label, 5);
    }
    d.runScene(scene);
    d.step();

    eng::NullRenderBackend counter;
    d.render(counter);
    eng::SoftRenderBackend backend(640, 1136);
    for (auto _ : state) d.render(backend);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = double(counter.triangleCount);
    eng::resetEngine();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The floor under BM_RenderFrame: every pixel of the same frame written once, the way the renderer
// writes an opaque pixel, in a colour that changes each frame.
void BM_FrameFill(benchmark::State& state) {
    std::vector<uint8_t> frame(size_t(640) * 1136 * 4);
    uint8_t shade = 0;
    for (auto _ : state) {
        const uint8_t px[4] = {shade, uint8_t(shade + 1), uint8_t(shade + 2), 255};
        for (size_t i = 0; i < frame.size(); i += 4) std::memcpy(&frame[i], px, 4);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        ++shade;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameFill)->Unit(benchmark::kMillisecond);

}  // namespace
