// Tiled TMX maps (orthogonal): tile layers, tilesets, object groups, read into plain data.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/result.h"
#include "engine/tmx_object.h"

namespace eng {

using Properties = std::map<std::string, std::string>;

// Flip bits as Tiled stores them in the top bits of a gid.
constexpr uint32_t kFlipH = 0x80000000u;
constexpr uint32_t kFlipV = 0x40000000u;
constexpr uint32_t kFlipD = 0x20000000u;
constexpr uint32_t kGidMask = 0x1fffffffu;

struct TmxTileset {
    int firstGid = 1;
    std::string name;
    int tileWidth = 0, tileHeight = 0;  // pixels
    int spacing = 0, margin = 0;
    int columns = 0, tileCount = 0;
    std::string image;  // full path of the tileset image (resolved against the .tmx or .tsx folder)
    int imageWidth = 0, imageHeight = 0;
    int offsetX = 0, offsetY = 0;              // pixels every tile is drawn shifted by: x right, y down
    std::map<int, Properties> tileProperties;  // by local tile id
};

struct TmxLayer {
    std::string name;
    int width = 0, height = 0;  // cells
    bool visible = true;
    float opacity = 1.0f;
    Color4 tint;  // multiplies the layer's tiles: its own tint times its groups'
    Properties properties;
    std::vector<uint32_t> gids;  // row-major from the top row, flip bits kept

    uint32_t rawGid(int col, int row) const;  // 0 outside the layer
    uint32_t gid(int col, int row) const { return rawGid(col, row) & kGidMask; }
};

struct TmxObjectGroup {
    std::string name;
    bool visible = true;
    float opacity = 1.0f;
    Properties properties;
    // Each a dictionary of strings: "name", "type" (also under "class"), "x", "y", "width", "height", "gid"
    // when it is a tile object, and every custom property. "x"/"y" are pixels with y counted from the
    // bottom of the map to the object's lower edge.
    std::vector<TmxObject> objects;
};

struct TmxMap {
    std::string file;                   // the path it was read from
    int width = 0, height = 0;          // cells
    int tileWidth = 0, tileHeight = 0;  // pixels
    Properties properties;
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayer> layers;  // in file order
    std::vector<TmxObjectGroup> groups;

    const TmxLayer* layer(const std::string& name) const;
    const TmxObjectGroup* group(const std::string& name) const;
    const TmxTileset* tilesetFor(uint32_t gid) const;  // flip bits ignored
};

// Errors name the file, the layer or tileset when there is one, and the cause. Refuses isometric,
// staggered, hexagonal and infinite maps, and image layers, none of which the game draws.
Result<TmxMap> loadTmx(const std::string& path);
Result<TmxMap> parseTmx(const std::string& xml, const std::string& path);

}  // namespace eng
