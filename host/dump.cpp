// Builds the dump from the running engine: scene, layers, visible texts, host commands, audio and the log.
#include "host/dump.h"

#include <algorithm>
#include <mutex>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/scene.h"

namespace host {

namespace {

// Gathers the engine's current state into one JSON object, fixed sections first and then those
// registered by name. Registration keeps names unique against both this list and the registered
// ones, so a later section cannot replace an earlier key. The first makeDump call registers the
// game's own sections before it reads anything. A key newly set in makeDump belongs in this list
// too, or a registered section could claim it.
constexpr const char* kFixed[] = {"frame", "scene",  "transition", "layers", "texts",
                                  "host",  "sounds", "music",      "log",    "focus"};

// A function-local static is built on first use, so registering works even during another file's
// static initialisation.
std::vector<std::pair<std::string, DumpSection>>& sections() {
    static std::vector<std::pair<std::string, DumpSection>> s;
    return s;
}

// Every node in tree order (a node before its children, children in the order they were added).
void walk(const eng::Node* n, bool visible, const std::function<void(const eng::Node*, bool)>& fn) {
    // A hidden node hides its whole subtree, but its descendants are still visited, with visible
    // false.
    visible = visible && n->isVisible();
    fn(n, visible);
    for (const auto& c : n->children()) walk(c.get(), visible, fn);
}

}  // namespace

bool registerDumpSection(const std::string& name, DumpSection fn) {
    bool taken =
        std::find(std::begin(kFixed), std::end(kFixed), name) != std::end(kFixed) ||
        std::any_of(sections().begin(), sections().end(), [&](const auto& s) { return s.first == name; });
    // An empty function is refused here because makeDump calls each section without testing it.
    if (taken || !fn) {
        eng::device().log("dump: section \"" + name + "\" refused (" +
                          (taken ? "name taken" : "no function") + ")");
        return false;
    }
    sections().emplace_back(name, std::move(fn));
    return true;
}

// Frees the name for a new registration; an unknown name changes nothing. Must not be called from
// a section's own function, as makeDump is then iterating over this list.
void unregisterDumpSection(const std::string& name) {
    auto& s = sections();
    s.erase(std::remove_if(s.begin(), s.end(), [&](const auto& e) { return e.first == name; }), s.end());
}

Json makeDump(const std::vector<HostCommand>& hostCommands, Json focus) {
    static std::once_flag gameSections;
    // Once per process, since a second registration would find the names taken and log refusals.
    std::call_once(gameSections, registerGameDumpSections);
    eng::Engine& e = eng::engine();
    eng::Director& d = e.director();
    Json out = Json::object();
    out.set("frame", d.frame());

    eng::Scene* scene = d.runningScene();
    // The dump names a scene by its first child, so a scene without children counts as none here.
    const bool hasMain = scene && !scene->children().empty();
    out.set("scene", hasMain ? Json(scene->children().front()->className()) : Json());
    out.set("transition", d.inTransition());

    Json layers = Json::array(), texts = Json::array();
    if (scene) {
        walk(scene, true, [&](const eng::Node* n, bool visible) {
            // Layers are listed even when hidden, whereas a text needs itself and all its
            // ancestors visible.
            if (dynamic_cast<const eng::Layer*>(n)) layers.push(n->className());
            if (auto* label = dynamic_cast<const eng::Label*>(n); label && visible)
                texts.push(label->string());
        });
    }
    out.set("layers", std::move(layers));
    out.set("texts", std::move(texts));

    Json host = Json::array();
    for (const auto& c : hostCommands) {
        Json j = Json::object();
        j.set("title", c.title);
        j.set("message", c.message);
        host.push(std::move(j));
    }
    out.set("host", std::move(host));

    Json sounds = Json::array();
    for (const auto& s : e.audio().effectsPlayed()) sounds.push(s);
    out.set("sounds", std::move(sounds));
    Json music = Json::object();
    music.set("file", e.audio().musicFile());
    music.set("playing", e.audio().isMusicPlaying());
    music.set("loop", e.audio().musicLoop());
    out.set("music", std::move(music));

    // The data folder is written as "$DATA/" so runs in different folders dump the same bytes.
    Json log = Json::array();
    const std::string data = e.files.writableDir();
    for (std::string line : e.device.recentLog()) {
        // With the folder "/home/u/save/", "wrote /home/u/save/a.txt" becomes "wrote $DATA/a.txt",
        // and the search repeats until no occurrence is left. The empty check matters because an
        // empty string is found at 0 every time, which would never end.
        for (size_t at; !data.empty() && (at = line.find(data)) != std::string::npos;)
            line.replace(at, data.size(), "$DATA/");
        log.push(std::move(line));
    }
    out.set("log", std::move(log));
    out.set("focus", std::move(focus));

    // Runs after the log was copied, so lines a section logs while it builds its value do not
    // appear in this dump.
    for (const auto& [name, fn] : sections()) out.set(name, fn());
    return out;
}

}  // namespace host
