// Tiled TMX maps (orthogonal): map, tilesets (embedded and .tsx), tile layers, groups, object groups,
// templates.
#include "engine/tmx.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/tmx_data.h"

namespace eng {

namespace fs = std::filesystem;

uint32_t TmxLayer::rawGid(int col, int row) const {
    if (col < 0 || row < 0 || col >= width || row >= height) return 0;
    size_t i = size_t(row) * size_t(width) + size_t(col);
    return i < gids.size() ? gids[i] : 0;
}

const TmxLayer* TmxMap::layer(const std::string& name) const {
    for (const TmxLayer& l : layers) {
        if (l.name == name) return &l;
    }
    return nullptr;
}

const TmxObjectGroup* TmxMap::group(const std::string& name) const {
    for (const TmxObjectGroup& g : groups) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

const TmxTileset* TmxMap::tilesetFor(uint32_t gid) const {
    gid &= kGidMask;
    const TmxTileset* best = nullptr;
    if (gid == 0) return best;
    for (const TmxTileset& t : tilesets) {
        if (uint32_t(t.firstGid) <= gid && (!best || t.firstGid > best->firstGid)) best = &t;
    }
    return best;
}

namespace {

// Limits fit for a phone; the station's largest map is 64 x 64 cells in 3 layers, the world map has 23.
constexpr int kMaxSide = 1024;                        // cells per side of a map or layer
constexpr size_t kMaxCells = size_t{1} << 20;         // cells over all layers of one map (4 MiB of gids)
constexpr size_t kMaxLayers = 64;                     // tile layers and object groups of one map
constexpr size_t kMaxObjects = 4096;                  // objects over all groups of one map
constexpr int kMaxTileCount = 1 << 20;                // tiles of one tileset
constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;    // .tmx, .tsx and .tx files
constexpr int kMaxGroupDepth = 32;                    // nested <group> layers
constexpr int64_t kMaxCoordinate = int64_t{1} << 52;  // whole pixels that a double still holds exactly
// An object's position or size, in pixels: far beyond the largest map (1024 cells of 4096 pixels), small
// enough that the game's conversions to int and float always hold it.
constexpr double kMaxObjectPixels = double(1 << 24);

struct Failure {
    std::string why;
};

// A template's object: its attributes (a gid already numbered in the map's tilesets) and properties.
struct Template {
    std::map<std::string, std::string, std::less<>> attrs;
    Properties properties;
    bool tile = false;  // a tile object, placed by its lower edge, even when the map lacks its tileset
};

// The attributes an object's dictionary is built from; a later take() of the same name wins.
struct Geometry {
    std::string_view name, type, cls, x, y, width, height, gid, templ;
    bool hasGid = false;

    // Keys by their first letter: every object passes each of its attributes through here.
    void take(const char* k, std::string_view v) {
        // Stops at the first difference, so never reads past the end of a shorter `k`.
        auto is = [k](std::string_view want) {
            for (size_t i = 1; i < want.size(); ++i)
                if (k[i] != want[i]) return false;
            return k[want.size()] == '\0';
        };
        switch (k[0]) {
            case 'n':
                if (is("name")) name = v;
                break;
            case 't':
                if (is("type"))
                    type = v;
                else if (is("template"))
                    templ = v;
                break;
            case 'c':
                if (is("class")) cls = v;
                break;
            case 'x':
                if (!k[1]) x = v;
                break;
            case 'y':
                if (!k[1]) y = v;
                break;
            case 'w':
                if (is("width")) width = v;
                break;
            case 'h':
                if (is("height")) height = v;
                break;
            case 'g':
                if (is("gid")) gid = v, hasGid = true;
                break;
            default:
                break;
        }
    }
    void takeAll(const pugi::xml_node& o) {
        for (pugi::xml_attribute a : o.attributes()) take(a.name(), a.value());
    }
};

struct Inherited {
    bool visible = true;
    float opacity = 1;
    Color4 tint;
    Properties properties;  // from enclosing groups; the layer's own win
};

uint8_t times(uint8_t a, uint8_t b) {
    return uint8_t((a * b + 127) / 255);
}

// Tiled's "#rrggbb" or "#aarrggbb"; nothing for any other text.
std::optional<Color4> colour(std::string_view s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), v, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    const uint8_t a = s.size() == 9 ? uint8_t(v >> 24) : 255;
    return Color4{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), a};
}

std::string resolve(const std::string& baseFile, const std::string& rel) {
    if (rel.empty() || rel[0] == '/') return rel;
    return (fs::path(baseFile).parent_path() / rel).lexically_normal().string();
}

// Calls `f(name, value)` for each of the element's custom properties, in file order.
template <class F>
void eachProperty(const pugi::xml_node& n, F f) {
    for (pugi::xml_node prop : n.child("properties").children("property")) {
        pugi::xml_attribute v = prop.attribute("value");
        // Multi-line strings are stored as the element's text instead of a value attribute.
        f(prop.attribute("name").value(), v ? v.value() : prop.child_value());
    }
}

Properties readProperties(const pugi::xml_node& n) {
    Properties p;
    eachProperty(n, [&](const char* k, const char* v) { p.insert_or_assign(k, v); });
    return p;
}

// Parses `text` in place: the document points into it, so it must outlive `doc`.
bool loadXml(pugi::xml_document& doc, std::string& text, const std::string& file, const char* root,
             std::string& err) {
    pugi::xml_parse_result r = doc.load_buffer_inplace(text.data(), text.size());
    if (!r) {
        err = file + ": bad XML at byte " + std::to_string(r.offset) + ": " + r.description();
        return false;
    }
    if (std::string(doc.document_element().name()) != root) {
        err = file + ": root element is <" + doc.document_element().name() + ">, not <" + root + ">";
        return false;
    }
    return true;
}

// Why a .tmx, .tsx or .tx file gave nothing, in the words the user reads after its name.
std::string readFailure(const Files::Read& file) {
    if (file.failure == Files::ReadFailure::tooLarge)
        return "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return file.failure == Files::ReadFailure::unreadable ? "cannot be read" : "missing file";
}

// Decimal text of `value` with as many decimals as the texts it was computed from, so "420" stays "420"
// and "225.333" does not turn into "270.66700000000003".
std::string decimal(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    value = std::round(value * scale) / scale;
    if (value == 0) value = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

int decimalsOf(std::string_view s) {
    size_t dot = s.find('.');
    if (dot == std::string_view::npos) return 0;
    size_t end = s.find_first_not_of("0123456789", dot + 1);
    return int((end == std::string_view::npos ? s.size() : end) - dot - 1);
}

// The whole text as a plain integer (digits with an optional minus), else nothing.
std::optional<int64_t> wholeNumber(std::string_view s) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < -kMaxCoordinate || v > kMaxCoordinate)
        return std::nullopt;
    return v;
}

// An object's coordinate or size as written: empty (read as 0), or a whole number or decimal that is finite
// and within kMaxObjectPixels.
bool usableGeometry(std::string_view s) {
    if (s.empty()) return true;
    if (auto whole = wholeNumber(s)) return std::abs(double(*whole)) <= kMaxObjectPixels;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v) &&
           std::abs(v) <= kMaxObjectPixels;
}

// `top - y - h` as text. Maps place objects on whole pixels, so that case stays in integers; fractions
// keep as many decimals as their texts.
std::string upFrom(int64_t top, std::string_view y, std::string_view h) {
    auto yi = wholeNumber(y), hi = wholeNumber(h);
    if (yi && hi) return std::to_string(top - *yi - *hi);
    double v = double(top) - std::atof(std::string(y).c_str()) - std::atof(std::string(h).c_str());
    return decimal(v, std::max(decimalsOf(y), decimalsOf(h)));
}

class Loader {
  public:
    Loader(const std::string& path, const pugi::xml_node& m) : path_(path), mapNode_(m) {}

    TmxMap load() {
        const pugi::xml_node& m = mapNode_;
        std::string orientation = m.attribute("orientation").as_string("orthogonal");
        if (orientation != "orthogonal") fail(orientation + " maps are not supported (only orthogonal)");
        if (m.attribute("infinite").as_int() != 0) fail("infinite maps are not supported");
        map_.file = path_;
        map_.width = m.attribute("width").as_int();
        map_.height = m.attribute("height").as_int();
        map_.tileWidth = m.attribute("tilewidth").as_int();
        map_.tileHeight = m.attribute("tileheight").as_int();
        checkSize(map_.width, map_.height, "map");
        if (map_.tileWidth < 1 || map_.tileHeight < 1 || map_.tileWidth > kMaxImageSide ||
            map_.tileHeight > kMaxImageSide) {
            fail("bad tile size " + std::to_string(map_.tileWidth) + "x" + std::to_string(map_.tileHeight));
        }
        map_.properties = readProperties(m);
        for (pugi::xml_node ts : m.children("tileset")) map_.tilesets.push_back(tileset(ts));
        layers(m, Inherited{}, 0);
        return std::move(map_);
    }

  private:
    [[noreturn]] void fail(const std::string& why) { throw Failure{path_ + ": " + why}; }

    // `rel` resolved against `file`; it must stay inside a resource root or the map's own folder, so a
    // map cannot make the game open any file on the device.
    std::string inside(const std::string& file, const std::string& rel, const std::string& what) {
        std::string p = resolve(file, rel);
        if (p.empty()) return p;
        std::error_code ec;
        const fs::path real = fs::weakly_canonical(fs::absolute(p, ec), ec);
        auto within = [&](const fs::path& base) {
            fs::path b = fs::weakly_canonical(fs::absolute(base, ec), ec);
            if (b.empty() || real.empty()) return false;
            auto [end, rest] = std::mismatch(b.begin(), b.end(), real.begin(), real.end());
            return end == b.end() || (std::next(end) == b.end() && end->empty());
        };
        // A map named without a folder ("map.tmx") is in the current one.
        const fs::path folder = fs::path(path_).parent_path();
        if (within(folder.empty() ? fs::path(".") : folder)) return p;
        for (const std::string& root : files().roots())
            if (within(root)) return p;
        fail(what + " \"" + rel + "\" lies outside the resource folders; refused");
    }

    // An attribute of a tileset in `lo`..`hi`; anything else refuses the map, naming file and attribute.
    int bounded(const pugi::xml_node& n, const char* attr, int def, int lo, int hi, const std::string& file) {
        const long long v = n.attribute(attr).as_llong(def);
        if (v < lo || v > hi)
            throw Failure{file + ": tileset \"" + n.attribute("name").value() + "\": " + attr + " " +
                          std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                          std::to_string(hi)};
        return int(v);
    }

    void checkSize(int w, int h, const std::string& what) {
        if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
            fail(what + " size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1.." +
                 std::to_string(kMaxSide));
        }
    }

    TmxTileset tileset(const pugi::xml_node& ref) {
        TmxTileset t;
        t.firstGid = bounded(ref, "firstgid", 1, 1, int(kGidMask), path_);
        std::string source = ref.attribute("source").value();
        if (source.empty()) {
            fillTileset(t, ref, path_);
            return t;
        }
        std::string tsx = inside(path_, source, "tileset");
        Files::Read file = Files::read(tsx, kMaxFileBytes);
        std::string err;
        pugi::xml_document doc;
        if (!file) fail("tileset \"" + source + "\": " + readFailure(file) + " " + tsx);
        if (!loadXml(doc, file.bytes, tsx, "tileset", err)) fail("tileset \"" + source + "\": " + err);
        fillTileset(t, doc.document_element(), tsx);
        return t;
    }

    void fillTileset(TmxTileset& t, const pugi::xml_node& ts, const std::string& file) {
        t.name = ts.attribute("name").value();
        // Every number a tile's place in the picture is computed from is bounded by the largest picture,
        // so no sum or product of them overflows.
        t.tileWidth = bounded(ts, "tilewidth", 0, 0, kMaxImageSide, file);
        t.tileHeight = bounded(ts, "tileheight", 0, 0, kMaxImageSide, file);
        t.spacing = bounded(ts, "spacing", 0, 0, kMaxImageSide, file);
        t.margin = bounded(ts, "margin", 0, 0, kMaxImageSide, file);
        t.columns = bounded(ts, "columns", 0, 0, kMaxImageSide, file);
        t.tileCount = bounded(ts, "tilecount", 0, 0, kMaxTileCount, file);
        if (pugi::xml_node off = ts.child("tileoffset")) {
            t.offsetX = bounded(off, "x", 0, -kMaxImageSide, kMaxImageSide, file);
            t.offsetY = bounded(off, "y", 0, -kMaxImageSide, kMaxImageSide, file);
        }
        pugi::xml_node img = ts.child("image");
        if (img) {
            t.image = inside(file, img.attribute("source").value(), "tileset image");
            t.imageWidth = bounded(img, "width", 0, 0, kMaxImageSide, file);
            t.imageHeight = bounded(img, "height", 0, 0, kMaxImageSide, file);
            // Older files leave out what the image size implies.
            if (t.columns == 0 && t.imageWidth > 0 && t.tileWidth + t.spacing > 0) {
                t.columns =
                    std::max(0, (t.imageWidth - 2 * t.margin + t.spacing) / (t.tileWidth + t.spacing));
            }
            if (t.tileCount == 0 && t.imageHeight > 0 && t.tileHeight + t.spacing > 0) {
                t.tileCount = t.columns * std::max(0, (t.imageHeight - 2 * t.margin + t.spacing) /
                                                          (t.tileHeight + t.spacing));
            }
        }
        for (pugi::xml_node tile : ts.children("tile")) {
            Properties p = readProperties(tile);
            if (!p.empty()) t.tileProperties[tile.attribute("id").as_int()] = std::move(p);
        }
    }

    void layers(const pugi::xml_node& parent, const Inherited& up, int depth) {
        for (pugi::xml_node n : parent.children()) {
            std::string tag = n.name();
            // The game draws tiles only: a picture layer would be missing from every picture of the map.
            if (tag == "imagelayer")
                fail("image layer \"" + std::string(n.attribute("name").value()) +
                     "\": image layers are not supported (only tile layers and object groups)");
            if (tag != "layer" && tag != "objectgroup" && tag != "group") continue;
            Inherited here;
            here.visible = up.visible && n.attribute("visible").as_int(1) != 0;
            here.opacity = up.opacity * std::clamp(n.attribute("opacity").as_float(1), 0.0f, 1.0f);
            here.tint = up.tint;
            if (pugi::xml_attribute t = n.attribute("tintcolor")) {
                std::optional<Color4> c = colour(t.value());
                if (!c)
                    fail("layer \"" + std::string(n.attribute("name").value()) + "\": tintcolor \"" +
                         t.value() + "\" is no colour (#rrggbb or #aarrggbb)");
                here.tint = {times(up.tint.r, c->r), times(up.tint.g, c->g), times(up.tint.b, c->b),
                             times(up.tint.a, c->a)};
            }
            here.properties = readProperties(n);
            here.properties.insert(up.properties.begin(), up.properties.end());
            if (tag != "group" && map_.layers.size() + map_.groups.size() >= kMaxLayers)
                fail("more than " + std::to_string(kMaxLayers) + " layers");
            if (tag == "layer") {
                tileLayer(n, here);
            } else if (tag == "objectgroup") {
                objectGroup(n, here);
            } else {
                if (depth >= kMaxGroupDepth)
                    fail("groups nested deeper than " + std::to_string(kMaxGroupDepth));
                layers(n, here, depth + 1);
            }
        }
    }

    void tileLayer(const pugi::xml_node& n, const Inherited& in) {
        TmxLayer l;
        l.name = n.attribute("name").value();
        l.width = n.attribute("width").as_int(map_.width);
        l.height = n.attribute("height").as_int(map_.height);
        l.visible = in.visible;
        l.opacity = in.opacity;
        l.tint = in.tint;
        l.properties = in.properties;
        std::string where = "layer \"" + l.name + "\": ";
        checkSize(l.width, l.height, where + "layer");
        size_t cells = size_t(l.width) * size_t(l.height);
        if (cells > kMaxCells - cellsSoFar_)
            fail(where + "the map's layers hold more than " + std::to_string(kMaxCells) + " cells");
        cellsSoFar_ += cells;
        pugi::xml_node data = n.child("data");
        if (!data) fail(where + "no <data>");
        auto gids = tmxdata::decode(data, cells);
        if (!gids.ok()) fail(where + gids.error());
        l.gids = std::move(*gids);
        map_.layers.push_back(std::move(l));
    }

    void objectGroup(const pugi::xml_node& n, const Inherited& in) {
        TmxObjectGroup g;
        g.name = n.attribute("name").value();
        g.visible = in.visible;
        g.opacity = in.opacity;
        g.properties = in.properties;
        for (pugi::xml_node o : n.children("object")) {
            if (++objectsSoFar_ > kMaxObjects)
                fail("object group \"" + g.name + "\": the map holds more than " +
                     std::to_string(kMaxObjects) + " objects");
            g.objects.push_back(object(o, g.name));
        }
        map_.groups.push_back(std::move(g));
    }

    TmxObject object(const pugi::xml_node& o, const std::string& groupName) {
        // The object's own attributes over its template's, if it has one.
        Geometry g;
        g.takeAll(o);
        const Template* t = nullptr;
        if (!g.templ.empty()) {
            t = &templateFor(std::string(g.templ), groupName);
            g = Geometry{};
            for (const auto& [k, v] : t->attrs) g.take(k.c_str(), v);
            g.takeAll(o);
        }
        // A "nan", an "inf" or a number far off any map would reach the game's conversions to int.
        const std::pair<const char*, std::string_view> geometry[] = {
            {"x", g.x}, {"y", g.y}, {"width", g.width}, {"height", g.height}};
        for (const auto& [key, value] : geometry)
            if (!usableGeometry(value))
                fail("object group \"" + groupName + "\": object \"" + std::string(g.name) + "\" (id " +
                     o.attribute("id").as_string("?") + "): " + key + " \"" + std::string(value) +
                     "\" is not a finite number of at most " + std::to_string(int64_t(kMaxObjectPixels)) +
                     " pixels either way");
        // Custom properties first, so the built-in keys below always hold the object's own geometry.
        std::vector<TmxObject::Entry>& e = entries_;
        e.clear();
        if (t)
            for (const auto& [k, v] : t->properties) e.emplace_back(k, v);
        eachProperty(o, [&](const char* k, const char* v) { e.emplace_back(k, v); });
        auto orZero = [](std::string_view v) { return v.empty() ? "0" : v; };
        std::string_view type = g.type.empty() ? g.cls : g.type;
        // Tiled counts y down from the top, to the top edge of a rectangle and to the bottom edge of a tile
        // object; we count up from the bottom of the map to the object's lower edge.
        const bool tile = g.hasGid || (t && t->tile);
        const std::string_view y = g.y.empty() ? "0" : g.y, h = g.height.empty() || tile ? "0" : g.height;
        const std::string up = upFrom(int64_t(map_.height) * map_.tileHeight, y, h);
        // In key order, which leaves assign() little to sort.
        e.emplace_back("class", type);
        if (g.hasGid) e.emplace_back("gid", orZero(g.gid));
        e.emplace_back("height", orZero(g.height));
        e.emplace_back("name", g.name);
        e.emplace_back("type", type);
        e.emplace_back("width", orZero(g.width));
        e.emplace_back("x", orZero(g.x));
        e.emplace_back("y", up);
        TmxObject obj;
        obj.assign(e);
        return obj;
    }

    const Template& templateFor(const std::string& rel, const std::string& groupName) {
        std::string file = inside(path_, rel, "template");
        auto it = templates_.find(file);
        if (it != templates_.end()) return it->second;
        std::string where = "object group \"" + groupName + "\": template \"" + rel + "\": ";
        Files::Read read = Files::read(file, kMaxFileBytes);
        std::string err;
        pugi::xml_document doc;
        if (!read) fail(where + readFailure(read) + " " + file);
        if (!loadXml(doc, read.bytes, file, "template", err)) fail(where + err);
        pugi::xml_node root = doc.document_element();
        pugi::xml_node o = root.child("object");
        if (!o) fail(where + "no <object>");
        Template t;
        for (pugi::xml_attribute a : o.attributes()) t.attrs.insert_or_assign(a.name(), a.value());
        t.properties = readProperties(o);
        if (auto gid = t.attrs.find("gid"); gid != t.attrs.end()) {
            t.tile = true;
            pugi::xml_node ts = root.child("tileset");
            std::string source = ts ? inside(file, ts.attribute("source").value(), "tileset") : "";
            // Tiled saves an instance without adding the template's tileset to the map; its picture is then
            // the editor's alone (the game draws no map objects), so the object comes without a gid.
            if (std::optional<std::string> mapped =
                    mapGid(gid->second, source, ts.attribute("firstgid").as_int(1)))
                gid->second = *mapped;
            else
                t.attrs.erase(gid);
        }
        return templates_[file] = std::move(t);
    }

    // A template's gid counts in its own tileset; the map numbers that tileset from its own firstgid. None
    // when the map does not use that tileset.
    std::optional<std::string> mapGid(const std::string& gidText, const std::string& tilesetSource,
                                      int tilesetFirstGid) {
        uint32_t raw = static_cast<uint32_t>(std::strtoul(gidText.c_str(), nullptr, 10));
        for (pugi::xml_node ts : mapNode_.children("tileset")) {
            if (ts.attribute("source") && resolve(path_, ts.attribute("source").value()) == tilesetSource) {
                uint32_t local = (raw & kGidMask) - uint32_t(tilesetFirstGid);
                return std::to_string((raw & ~kGidMask) | (local + ts.attribute("firstgid").as_uint(1)));
            }
        }
        return std::nullopt;
    }

    std::string path_;
    pugi::xml_node mapNode_;
    TmxMap map_;
    size_t cellsSoFar_ = 0;
    size_t objectsSoFar_ = 0;
    std::map<std::string, Template> templates_;  // by resolved path, read once per map
    std::vector<TmxObject::Entry> entries_;      // an object's, while it is built
};

// `xml` is parsed in place.
Result<TmxMap> parseText(std::string& xml, const std::string& path) {
    pugi::xml_document doc;
    std::string err;
    if (xml.size() > kMaxFileBytes)
        return Result<TmxMap>::fail(path + ": larger than " + std::to_string(kMaxFileBytes) + " bytes");
    if (!loadXml(doc, xml, path, "map", err)) return Result<TmxMap>::fail(err);
    try {
        return Loader(path, doc.document_element()).load();
    } catch (const Failure& f) {
        return Result<TmxMap>::fail(f.why);
    }
}

}  // namespace

Result<TmxMap> parseTmx(const std::string& xml, const std::string& path) {
    std::string copy = xml;
    return parseText(copy, path);
}

Result<TmxMap> loadTmx(const std::string& path) {
    Files::Read file = Files::read(path, kMaxFileBytes);
    if (!file) return Result<TmxMap>::fail(path + ": " + readFailure(file));
    return parseText(file.bytes, path);
}

}  // namespace eng
