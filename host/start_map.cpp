// --start-map: the map and entry checked against the map file, the game put there, the save copied aside.
#include "host/start_map.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/tmx.h"
#include "game/GameSceneLayer.h"
#include "state/GameManager.h"

namespace host {

namespace {

// Length and content both count: with `n` = 4, "0102" passes while "102" and "01a2" fail.
bool digits(const std::string& s, size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The values of `key` on the objects of `group` named `name`, sorted, each once.
std::vector<std::string> entriesOf(const eng::TmxMap& map, const char* group, const char* name,
                                   const char* key) {
    std::vector<std::string> out;
    if (const eng::TmxObjectGroup* g = map.group(group)) {
        for (const eng::TmxObject& o : g->objects) {
            auto n = o.find("name"), v = o.find(key);
            // An object counts only with both properties and a two-digit value; other values are
            // skipped, so a listed entry always fits behind a four-digit map code.
            if (n != o.end() && n->second == name && v != o.end() && digits(v->second, 2))
                out.push_back(v->second);
        }
    }
    // unique drops only equal neighbours, so the sort must come first: "03", "01", "03" becomes
    // "01", "03". It also puts the lowest number in front, which startOnMap takes as its default.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
    return out.empty() ? "none" : out;
}

bool holds(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

eng::Result<MapStart> parseMapStart(const std::string& text) {
    MapStart s;
    const size_t colon = text.find(':');
    // With no colon the count is npos and the whole text becomes the code.
    s.code = text.substr(0, colon);
    if (colon != std::string::npos) s.entry = text.substr(colon + 1);
    if (!digits(s.code, 4))
        return eng::Result<MapStart>::fail("needs a map code of four digits (CODE[:ENTRY])");
    // Tests for the colon, not for an empty entry: "0102:" is refused, while "0102" passes and
    // leaves the choice to startOnMap.
    if (colon != std::string::npos && !digits(s.entry, 2))
        return eng::Result<MapStart>::fail("needs an entry of two digits after the colon (CODE[:ENTRY])");
    return s;
}

// Every check comes before the first write to GameManager, so a refused start leaves its fields as
// they were.
std::string startOnMap(const MapStart& start) {
    const std::string file = start.code + ".tmx";
    const std::string path = eng::engine().files.fullPath(file);
    if (path.empty()) return "there is no map " + start.code + " (" + file + ") in the resources";
    auto map = eng::loadTmx(path);
    if (!map) return map.error();
    const auto warps = entriesOf(*map, "event", "warp", "return");
    const auto stars = start.free ? entriesOf(*map, "object", "star", "param") : std::vector<std::string>{};
    std::string entry = start.entry;
    // Only warps supply the default. A map without them keeps the entry empty and fails below,
    // even if free mode found stars.
    if (entry.empty() && !warps.empty()) entry = warps.front();
    // A warp wins over a star of the same number: with warps 01 and stars 01, 05, entry 01 is a
    // warp and 05 a star.
    const bool atStar = !holds(warps, entry) && holds(stars, entry);
    if (!holds(warps, entry) && !atStar) {
        std::string have = "its entries: " + joined(warps);
        if (start.free) have += "; its stars: " + joined(stars);
        return "map " + start.code + " has no entry " + (entry.empty() ? "at all" : entry) + " (" + have +
               ")";
    }
    GameManager* g = GameManager::sharedManager();
    g->reloadSaveData();
    // Six digits, code then entry: "0102" and "03" give "010203".
    g->gateway = start.code + entry;
    g->gatewayLast = "000000";
    g->direct = 1;
    g->freeMode = start.free ? 1 : 0;
    g->enterAtStar = atStar ? 1 : 0;
    eng::engine().director().replaceScene(GameSceneLayer::scene());
    eng::logf("start: map %s at entry %s%s", start.code.c_str(), entry.c_str(),
              start.free ? " (free mode)" : "");
    return "";
}

eng::Result<std::string> scratchCopy(const std::string& from) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    std::string dir = (tmp / "zarva-start-XXXXXX").string();
    // mkdtemp fills in the X's in place, so `dir` holds the real path afterwards. It is not called
    // when the temporary directory lookup failed.
    if (ec || !mkdtemp(dir.data()))
        return eng::Result<std::string>::fail("cannot make a scratch data folder");
    for (const fs::directory_entry& f : fs::directory_iterator(from, ec)) {
        std::error_code one;
        if (!f.is_regular_file(one)) continue;
        fs::copy_file(f.path(), fs::path(dir) / f.path().filename(), one);
        if (one) {
            // The caller gets an error and no path, so the half-filled folder has to be removed
            // here.
            fs::remove_all(dir, one);
            return eng::Result<std::string>::fail("cannot copy " + f.path().string() +
                                                  " to a scratch folder");
        }
    }
    // The folder now belongs to the caller; Window::close deletes it.
    return dir;
}

}  // namespace host
