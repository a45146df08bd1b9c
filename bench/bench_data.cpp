// Data-layer benchmarks: loading a generated TMX map beside a bare XML parse, save-sized property lists, and
// the game's whole save beside one atomic write of the same tree.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "../tests/engine/data_util.h"
#include "engine/engine.h"
#include "engine/plist.h"
#include "engine/settings.h"
#include "engine/tmx.h"
#include "state/GameManager.h"

namespace {

// The generated files live here until the benchmark program ends.
testutil::TempDir& scratch() {
    static testutil::TempDir dir;
    return dir;
}

// 100 × 100 cells, a CSV layer and a base64+zlib layer, 200 objects with a property each.
const std::string& mapPath() {
    static const std::string path = [] {
        const int w = 100, h = 100;
        std::string csv, raw;
        for (int i = 0; i < w * h; ++i) {
            uint32_t gid = uint32_t(1 + (i * 7) % 50);
            csv += std::to_string(gid) + (i + 1 < w * h ? "," : "");
            if (i % w == w - 1) csv += "\n";
            for (int b = 0; b < 4; ++b) raw += char((gid >> (8 * b)) & 0xff);
        }
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
            "width=\"100\" height=\"100\" tilewidth=\"64\" tileheight=\"64\" infinite=\"0\">\n"
            " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"64\" tilecount=\"64\" "
            "columns=\"8\">\n"
            "  <image source=\"t.png\" width=\"512\" height=\"512\"/>\n </tileset>\n"
            " <layer name=\"collision\" width=\"100\" height=\"100\"><data encoding=\"csv\">\n" +
            csv +
            "</data></layer>\n <layer name=\"tile\" width=\"100\" height=\"100\">"
            "<data encoding=\"base64\" compression=\"zlib\">" +
            testutil::zlibBase64(raw) + "</data></layer>\n <objectgroup name=\"object\">\n";
        for (int i = 0; i < 200; ++i) {
            xml += "  <object id=\"" + std::to_string(i + 1) + "\" name=\"star\" type=\"item\" x=\"" +
                   std::to_string(64 * (i % 100)) + "\" y=\"" + std::to_string(64 * (i / 100)) +
                   "\" width=\"64\" height=\"64\"><properties><property name=\"param\" value=\"" +
                   std::to_string(i) + "\"/></properties></object>\n";
        }
        xml += " </objectgroup>\n</map>\n";
        scratch().write("bench.tmx", xml);
        return scratch().file("bench.tmx");
    }();
    return path;
}

void BM_LoadTmx(benchmark::State& state) {
    const std::string& path = mapPath();
    for (auto _ : state) {
        auto m = eng::loadTmx(path);
        if (!m.ok()) state.SkipWithError(m.error().c_str());
        benchmark::DoNotOptimize(m);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadTmx);

// The floor under BM_LoadTmx: reading and parsing the same file into a DOM, nothing decoded.
void BM_PugixmlParseTmx(benchmark::State& state) {
    const std::string& path = mapPath();
    for (auto _ : state) {
        pugi::xml_document doc;
        auto r = doc.load_file(path.c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_PugixmlParseTmx);

// Shaped like the save file: arrays of decimal texts and a dictionary of star keys, about 200 values.
eng::PValue saveSized() {
    eng::PArray ev(100, eng::PValue("0")), tickets(6, eng::PValue("1")), areas(22, eng::PValue("0"));
    eng::PDict stars;
    for (int i = 0; i < 70; ++i) stars[std::to_string(3000 + i * 10) + "0" + std::to_string(i % 10)] = "1";
    return eng::PDict{{"EVENTSWITCH", ev}, {"TICKET", tickets}, {"ENTER_AREA", areas}, {"STAR", stars}};
}

void BM_SerializePlist(benchmark::State& state) {
    eng::PValue v = saveSized();
    for (auto _ : state) benchmark::DoNotOptimize(eng::serializePlist(v));
}
BENCHMARK(BM_SerializePlist);

// Includes the fsync and rename of every atomic write.
void BM_WritePlist(benchmark::State& state) {
    eng::PValue v = saveSized();
    std::string path = scratch().file("save.plist");
    for (auto _ : state) {
        auto s = eng::writePlist(path, v);
        if (!s) state.SkipWithError(s.error.c_str());
    }
}
BENCHMARK(BM_WritePlist)->Unit(benchmark::kMicrosecond);

// The game's save at a map entry: the save file (with its backup) and the settings, in a fresh folder.
void BM_GameSave(benchmark::State& state) {
    testutil::TempDir dir;
    eng::resetEngine();
    eng::device().setQuiet(true);
    GameManager::resetForTests();
    eng::files().setWritableDir(dir.path());
    GameManager* g = GameManager::sharedManager();
    int n = 0;
    for (auto _ : state) {
        g->setEvSwitch(99, ++n);  // a little progress and a new place, as a map entry would bring
        g->gateway = n % 2 ? "400101" : "400102";
        g->saveGameData();
    }
    GameManager::resetForTests();
    eng::resetEngine();
}
BENCHMARK(BM_GameSave)->Unit(benchmark::kMicrosecond);

// The floor under BM_GameSave: one atomic write of the tree the game saves.
void BM_WriteSaveTree(benchmark::State& state) {
    testutil::TempDir dir;
    eng::PValue v = SaveData::fresh().toPlist();
    std::string path = dir.file("savedata.udy");
    for (auto _ : state) {
        auto s = eng::writePlist(path, v);
        if (!s) state.SkipWithError(s.error.c_str());
    }
}
BENCHMARK(BM_WriteSaveTree)->Unit(benchmark::kMicrosecond);

void BM_ReadPlist(benchmark::State& state) {
    std::string path = scratch().file("read.plist");
    eng::writePlist(path, saveSized());
    for (auto _ : state) {
        auto r = eng::readPlist(path);
        if (!r.ok()) state.SkipWithError(r.error().c_str());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ReadPlist);

}  // namespace
