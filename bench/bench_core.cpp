// Engine core: whole frames (step + render into the null backend) of 1,000 busy sprites and of a large tile
// map.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/tilemap.h"

namespace {

// 1,000 sprites of one texture, each moving, fading and turning forever, as a busy game screen would.
eng::Ptr<eng::Scene> busyScene(int sprites) {
    eng::Image img;
    img.width = img.height = 64;
    img.rgba.assign(64 * 64 * 4, 255);
    auto tex = eng::make<eng::Texture>(std::move(img), "bench.png");
    auto scene = eng::Scene::create();
    for (int i = 0; i < sprites; ++i) {
        auto s = eng::Sprite::createWithTexture(tex);
        // Lays the sprites out in rows of 32: number 33 falls in column 1 of row 1, at (10, 18),
        // and number 999 at (70, 558).
        s->setPosition(static_cast<float>(i % 32) * 10, static_cast<float>(i / 32) * 18);
        // One cycle lasts a second. Its two moves cancel and the opacity comes back to 255, so the
        // sprites don't drift however many frames run; only the rotation keeps adding 90 degrees a
        // cycle.
        s->runAction(eng::repeatForever(eng::sequence(
            {eng::spawn({eng::moveBy(0.5f, {8, 0}), eng::fadeTo(0.5f, 100)}),
             eng::spawn({eng::moveBy(0.5f, {-8, 0}), eng::fadeTo(0.5f, 255), eng::rotateBy(0.5f, 90)})})));
        scene->addChild(s, i % 3);
    }
    return scene;
}

// The engine is global, so it is reset before and after the run to keep state from passing between
// benchmarks. The scene is built ahead of the loop, which leaves only step and render in the
// timing.
void BM_CoreFrame(benchmark::State& state) {
    eng::resetEngine();
    eng::device().setQuiet(true);
    eng::Director& d = eng::engine().director();
    d.setContentScaleFactor(2);
    d.runScene(busyScene(static_cast<int>(state.range(0))));
    eng::NullRenderBackend backend;
    for (auto _ : state) {
        d.step();
        d.render(backend);
    }
    benchmark::DoNotOptimize(backend.triangleCount);
    state.counters["triangles"] = static_cast<double>(backend.triangleCount);
    eng::resetEngine();
}
BENCHMARK(BM_CoreFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A 100 × 100 map of 64-pixel tiles in three full layers, scrolled to its middle: only what shows is drawn.
void BM_TileMapFrame(benchmark::State& state) {
    eng::resetEngine();
    eng::device().setQuiet(true);
    eng::Director& d = eng::engine().director();
    d.setContentScaleFactor(2);
    eng::TmxMap map;
    map.width = map.height = 100;
    map.tileWidth = map.tileHeight = 64;
    eng::TmxTileset ts;
    ts.tileWidth = ts.tileHeight = 64;
    ts.columns = 4;
    ts.tileCount = 16;
    ts.image = "bench_tiles.png";
    map.tilesets.push_back(ts);
    for (int l = 0; l < 3; ++l) {
        eng::TmxLayer layer;
        layer.name = "layer" + std::to_string(l);
        layer.width = layer.height = 100;
        // 7 shares no factor with 16, so 16 cells in a row show 16 different tiles, and the layer
        // number shifts the pattern. The gids stay within 1 to 16 and never hit 0, the empty cell
        // of TMX: layer 0 begins 1, 8, 15, 6.
        for (int i = 0; i < 100 * 100; ++i) layer.gids.push_back(static_cast<uint32_t>(1 + (i * 7 + l) % 16));
        map.layers.push_back(layer);
    }
    eng::Image img;
    // Must fit the tileset above: 4 columns of 64 pixels make 256, and 16 tiles in 4 columns make
    // 4 rows, 256 again.
    img.width = img.height = 256;
    img.rgba.assign(256 * 256 * 4, 128);
    // Registered under the name the tileset gives as its image, before the map is created from it.
    eng::engine().textures().add("bench_tiles.png", eng::make<eng::Texture>(std::move(img)));
    auto scene = eng::Scene::create();
    auto tiles = eng::TileMap::create(std::move(map));
    tiles->setPosition(-1500, -1500);
    scene->addChild(tiles);
    d.runScene(scene);
    eng::NullRenderBackend backend;
    for (auto _ : state) {
        d.step();
        d.render(backend);
    }
    state.counters["triangles"] = static_cast<double>(backend.triangleCount);
    eng::resetEngine();
}
BENCHMARK(BM_TileMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
