// TileMap: the node that draws a TMX map's tile layers and hands out its layers and object groups.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/result.h"
#include "engine/texture.h"
#include "engine/tmx.h"

namespace eng {

// One tile layer as a child of the map; drawn at its index as z-order.
class TileLayer : public Node {
  public:
    TileLayer(const TmxMap& map, const TmxLayer& layer);
    const std::string& name() const { return layer_.name; }
    int width() const { return layer_.width; }
    int height() const { return layer_.height; }
    // Tile id at a cell, (0,0) = top-left as in the file; 0 when empty or outside.
    uint32_t gidAt(int col, int row) const { return layer_.gid(col, row); }
    const TmxLayer& data() const { return layer_; }

    void draw(RenderContext& ctx, const Affine& toWorld, Color4 tint) override;
    const char* className() const override { return "TileLayer"; }

  private:
    const TmxMap& map_;  // owned by the TileMap parent
    TmxLayer layer_;
    std::vector<Ptr<Texture>> textures_;  // one per tileset of the map
    std::vector<int> columns_;            // tiles a row of each tileset's picture, from its size if not given
};

class TileMap : public Node {
  public:
    // Loads through Files::fullPath; the error names the file and the cause.
    static Result<Ptr<TileMap>> load(const std::string& name);
    // Like load, tried up to `attempts` times while the file is missing (it may yet arrive; `onMiss` runs
    // for each failed try) but never again once found broken: a broken copy gives way to the next in the
    // search order (a --resources copy to the shipped one), with one log line.
    static Result<Ptr<TileMap>> loadFirstGood(const std::string& name, int attempts,
                                              const std::function<void()>& onMiss = {});
    static Ptr<TileMap> create(TmxMap map);

    const TmxMap& data() const { return map_; }
    int cols() const { return map_.width; }
    int rows() const { return map_.height; }
    Size tileSize() const;  // points (pixels / content scale)
    TileLayer* layer(const std::string& name) const;
    const TmxObjectGroup* objectGroup(const std::string& name) const { return map_.group(name); }
    const char* className() const override { return "TileMap"; }

  private:
    TmxMap map_;
    std::vector<TileLayer*> layers_;  // children, in file order
};

}  // namespace eng
