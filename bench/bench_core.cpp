// Engine core: one whole frame (step + render into the null backend) of a scene of 1,000 sprites running actions.
#include <benchmark/benchmark.h>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/sprite.h"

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
        s->setPosition(static_cast<float>(i % 32) * 10, static_cast<float>(i / 32) * 18);
        s->runAction(eng::repeatForever(eng::sequence(
            {eng::spawn({eng::moveBy(0.5f, {8, 0}), eng::fadeTo(0.5f, 100)}),
             eng::spawn({eng::moveBy(0.5f, {-8, 0}), eng::fadeTo(0.5f, 255), eng::rotateBy(0.5f, 90)})})));
        scene->addChild(s, i % 3);
    }
    return scene;
}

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

}  // namespace
