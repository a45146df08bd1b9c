// Tile maps: one drawing child per tile layer, tiles cut from the tilesets' pictures with Tiled's flip bits.
#include "engine/tilemap.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/render.h"

namespace eng {

namespace {
// The tileset picture: its resolved path, else its file name through the search paths.
Ptr<Texture> tilesetTexture(const TmxTileset& ts) {
    if (ts.image.empty()) return nullptr;
    if (Files::isFile(ts.image)) return engine().textures().get(ts.image);
    return engine().textures().get(ts.image.substr(ts.image.find_last_of('/') + 1));
}
}  // namespace

TileLayer::TileLayer(const TmxMap& map, const TmxLayer& layer) : map_(map), layer_(layer) {
    for (const TmxTileset& ts : map.tilesets) {
        textures_.push_back(tilesetTexture(ts));
        // Tiled may leave out the columns and the picture's size: the picture itself tells them.
        int columns = ts.columns;
        const int step = ts.tileWidth + ts.spacing;
        if (columns <= 0 && textures_.back() && step > 0)
            columns = std::max(0, (textures_.back()->width() - 2 * ts.margin + ts.spacing) / step);
        columns_.push_back(columns);
    }
    const float k = engine().director().contentScaleFactor();
    setContentSize({static_cast<float>(layer.width * map.tileWidth) / k,
                    static_cast<float>(layer.height * map.tileHeight) / k});
    setVisible(layer.visible);
    setOpacity(static_cast<uint8_t>(std::lround(std::clamp(layer.opacity, 0.0f, 1.0f) * layer.tint.a)));
    setColor({layer.tint.r, layer.tint.g, layer.tint.b});
}

void TileLayer::draw(RenderContext& ctx, const Affine& toWorld, Color4 tint) {
    const float k = engine().director().contentScaleFactor();
    float cellW = static_cast<float>(map_.tileWidth) / k, cellH = static_cast<float>(map_.tileHeight) / k;
    if (cellW <= 0 || cellH <= 0) return;
    // Only the cells under the design area: a large map draws what shows, not all of itself. One cell of
    // margin keeps tiles larger than a cell.
    Rect view = toWorld.inverse().applyToRect({{0, 0}, engine().director().designSize()});
    auto cell = [](float v, int limit) {  // clamped in float first: a tiny scale gives huge numbers
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
    };
    float rows = static_cast<float>(layer_.height);
    int col0 = cell(std::floor(view.minX() / cellW) - 1, layer_.width);
    int col1 = cell(std::ceil(view.maxX() / cellW) + 1, layer_.width);
    int row0 = cell(rows - std::ceil(view.maxY() / cellH) - 1, layer_.height);
    int row1 = cell(rows - std::floor(view.minY() / cellH) + 1, layer_.height);
    for (int row = row0; row < row1; ++row) {
        for (int col = col0; col < col1; ++col) {
            uint32_t raw = layer_.rawGid(col, row);
            const TmxTileset* ts = raw & kGidMask ? map_.tilesetFor(raw) : nullptr;
            if (!ts) continue;
            const size_t which = static_cast<size_t>(ts - map_.tilesets.data());
            const int64_t columns = columns_[which];
            const Texture* tex = textures_[which].get();
            if (!tex || columns <= 0) continue;
            // In 64 bits: a gid may be up to 2^29 and the tileset's numbers up to the largest picture.
            const int64_t local = int64_t(raw & kGidMask) - ts->firstGid;
            if (ts->tileCount > 0 && local >= ts->tileCount) continue;  // no such tile in the picture
            float sx = static_cast<float>(ts->margin + (local % columns) * (ts->tileWidth + ts->spacing));
            float sy = static_cast<float>(ts->margin + (local / columns) * (ts->tileHeight + ts->spacing));
            float tw = static_cast<float>(ts->tileWidth), th = static_cast<float>(ts->tileHeight);
            // Each corner of the cell (x right, y up) finds its source corner by undoing the flips in reverse
            // of the order they are applied: the diagonal first, then horizontal, then vertical.
            Vec2 corners[4];
            for (int c = 0; c < 4; ++c) {
                float x = static_cast<float>(c & 1),
                      y = static_cast<float>(1 - (c >> 1));  // y down, as in images
                if (raw & kFlipV) y = 1 - y;
                if (raw & kFlipH) x = 1 - x;
                if (raw & kFlipD) std::swap(x, y);
                corners[c] = {sx + x * tw, sy + y * th};
            }
            // Tiles taller than a cell stand on the cell's bottom edge, as in the editor, moved by the
            // tileset's offset (given in pixels, y down).
            Affine at =
                toWorld * Affine{1,
                                 0,
                                 0,
                                 1,
                                 static_cast<float>(col) * cellW + static_cast<float>(ts->offsetX) / k,
                                 static_cast<float>(layer_.height - 1 - row) * cellH -
                                     static_cast<float>(ts->offsetY) / k};
            ctx.quadCorners(tex, at, {tw / k, th / k}, corners, tint);
        }
    }
}

Result<Ptr<TileMap>> TileMap::load(const std::string& name) {
    std::string path = files().fullPath(name);
    if (path.empty()) return Result<Ptr<TileMap>>::fail(name + ": map file not found");
    Result<TmxMap> map = loadTmx(path);
    if (!map) return Result<Ptr<TileMap>>::fail(map.error());
    return create(std::move(*map));
}

Result<Ptr<TileMap>> TileMap::loadFirstGood(const std::string& name, int attempts,
                                            const std::function<void()>& onMiss) {
    std::vector<std::string> copies;
    for (int attempt = 0; attempt < attempts && copies.empty(); ++attempt) {
        copies = files().allPaths(name);
        if (copies.empty() && onMiss) onMiss();
    }
    if (copies.empty()) return Result<Ptr<TileMap>>::fail(name + ": map file not found");
    std::string first;
    for (const std::string& path : copies) {
        Result<TmxMap> map = loadTmx(path);
        if (!map) {
            if (onMiss) onMiss();
            if (first.empty()) first = map.error();
            continue;
        }
        if (!first.empty()) device().log("map " + first + "; " + path + " used instead");
        return create(std::move(*map));
    }
    return Result<Ptr<TileMap>>::fail(first);
}

Ptr<TileMap> TileMap::create(TmxMap map) {
    auto m = make<TileMap>();
    m->map_ = std::move(map);
    const float k = engine().director().contentScaleFactor();
    m->setContentSize({static_cast<float>(m->map_.width * m->map_.tileWidth) / k,
                       static_cast<float>(m->map_.height * m->map_.tileHeight) / k});
    for (size_t i = 0; i < m->map_.layers.size(); ++i) {
        auto layer = make<TileLayer>(m->map_, m->map_.layers[i]);
        m->layers_.push_back(layer.get());
        m->addChild(layer, static_cast<int>(i));
    }
    return m;
}

Size TileMap::tileSize() const {
    const float k = engine().director().contentScaleFactor();
    return {static_cast<float>(map_.tileWidth) / k, static_cast<float>(map_.tileHeight) / k};
}

TileLayer* TileMap::layer(const std::string& name) const {
    for (TileLayer* l : layers_) {
        if (l->name() == name) return l;
    }
    return nullptr;
}

}  // namespace eng
