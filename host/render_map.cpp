// Whole-map pictures: the map's TileMap node drawn off-screen at its own size, one pixel per map pixel.
#include "host/render_map.h"

#include <cstdint>
#include <string>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/soft_render.h"
#include "engine/tilemap.h"
#include "host/launch.h"

namespace host {

namespace {
// Sides past this are a broken map rather than a station: the picture alone would take gigabytes.
constexpr int64_t kMaxSide = 16384;
}  // namespace

eng::Result<eng::Image> renderMap(const std::string& path, const std::vector<std::string>& hidden) {
    eng::Engine& e = eng::engine();
    // Sizes first: the layers take the content scale when they are built and cull to the design area.
    e.director().setContentScaleFactor(1);
    const std::string found = e.files.fullPath(path);
    eng::Result<eng::TmxMap> data = eng::loadTmx(found.empty() ? path : found);
    if (!data) return eng::Result<eng::Image>::fail(data.error());
    const int64_t wide = int64_t(data->width) * data->tileWidth,
                  high = int64_t(data->height) * data->tileHeight;
    if (wide <= 0 || high <= 0) return eng::Result<eng::Image>::fail(path + ": the map has no area to draw");
    if (wide > kMaxSide || high > kMaxSide) {
        return eng::Result<eng::Image>::fail(path + ": " + std::to_string(wide) + " x " +
                                             std::to_string(high) + " pixels is too large to draw (at most " +
                                             std::to_string(kMaxSide) + " a side)");
    }
    const int w = int(wide), h = int(high);
    const eng::Size size{static_cast<float>(w), static_cast<float>(h)};
    e.director().setFrameSize(size);
    e.director().setDesignResolution(size, eng::ResolutionPolicy::ShowAll);

    eng::Ptr<eng::TileMap> map = eng::TileMap::create(std::move(*data));
    for (const std::string& name : hidden) {
        eng::TileLayer* layer = map->layer(name);
        // A misspelt name would quietly draw the layer it meant to hide.
        if (!layer) return eng::Result<eng::Image>::fail(path + ": no tile layer \"" + name + "\" to hide");
        layer->setVisible(false);
    }
    // The editor's background is see-through, so the map is drawn straight into a clear frame rather
    // than through the director, whose frames are opaque. The backend starts empty: the picture is its
    // one frame buffer.
    eng::SoftRenderBackend backend(0, 0);
    backend.begin(w, h, {0, 0, 0, 0});
    eng::RenderContext ctx(backend, e.director().designToPixels());
    map->visit(ctx, eng::Affine{}, 255, eng::Color3{});
    backend.end();
    return backend.takeFrame();
}

int renderMapCommand(const Options& o, std::ostream& err) {
    eng::engine().files.setRoots(resourceRoots(o));
    eng::engine().files.setSearchFolders({"map-2x"});
    eng::Result<eng::Image> picture = renderMap(o.renderMap, o.hideLayers);
    if (!picture) {
        err << "zarva: --render-map: " << picture.error() << "\n";
        return 1;
    }
    if (eng::Status saved = eng::savePng(*picture, o.renderOut); !saved) {
        err << "zarva: --render-map: " << saved.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace host
