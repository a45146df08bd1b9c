// Test helpers for the engine core: a fresh engine per test with a running scene, and frame stepping.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace testutil {

// Keeps every triangle it is asked to draw.
class RecordingBackend : public eng::RenderBackend {
  public:
    struct Draw {
        const eng::Texture* texture;
        std::vector<eng::Vertex> vertices;
    };
    void begin(int w, int h, eng::Color4 c) override {
        width = w;
        height = h;
        clear = c;
        draws.clear();
    }
    void triangles(const eng::Texture* tex, const eng::Vertex* v, int count) override {
        draws.push_back({tex, std::vector<eng::Vertex>(v, v + count)});
    }
    void end() override {}
    int width = 0, height = 0;
    eng::Color4 clear;
    std::vector<Draw> draws;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::resetEngine();
        eng::device().setQuiet(true);
        scene = eng::Scene::create();
        eng::engine().director().runScene(scene);
    }
    void TearDown() override { eng::resetEngine(); }

    // A fresh node already on the running scene.
    eng::Ptr<eng::Node> node() {
        auto n = eng::Node::create();
        scene->addChild(n);
        return n;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::engine().director().step();
    }
    // Steps until `done` holds; the number of frames it took, or -1 after `limit`.
    template <class F>
    static int framesUntil(F done, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            eng::engine().director().step();
            if (done()) return i;
        }
        return -1;
    }

    eng::Ptr<eng::Scene> scene;
};

// A 16 × 16 pixel window on an 8 × 8 point design at 2 pixels a point, as the game runs at scale.
class SmallWindowTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Director& d = eng::engine().director();
        d.setFrameSize({16, 16});
        d.setDesignResolution({8, 8}, eng::ResolutionPolicy::ShowAll);
        d.setContentScaleFactor(2);
    }
};

}  // namespace testutil
