// Data-layer benchmarks: loading a generated TMX map beside a bare XML parse, save-sized property lists, and
// the game's whole save beside one atomic write of the same tree.
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/engine/data_util.h"
#include "engine/engine.h"
#include "engine/plist.h"
#include "engine/settings.h"
#include "engine/tmx.h"
#include "engine/tmx_data.h"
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

// A second floor under BM_LoadTmx: the same parse, then what any loader of this file must make of it, as
// plainly as the libraries allow: each layer's 10 000 gids (std::from_chars; base64, then libdeflate, the
// loader's own inflate) and each object's attributes and properties as owned strings. No checks, limits,
// lookups by name or dictionaries.
void BM_DecodeTmxFloor(benchmark::State& state) {
    const std::string& path = mapPath();
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        pugi::xml_document doc;
        auto r = doc.load_file(path.c_str());
        if (!r) state.SkipWithError(r.description());
        pugi::xml_node map = doc.document_element();
        std::vector<std::vector<uint32_t>> layers;
        for (pugi::xml_node l : map.children("layer")) {
            std::vector<uint32_t>& gids = layers.emplace_back(size_t(l.attribute("width").as_int()) *
                                                              size_t(l.attribute("height").as_int()));
            pugi::xml_node data = l.child("data");
            const char* text = data.child_value();
            if (std::string_view(data.attribute("encoding").value()) == "csv") {
                const char* end = text + std::strlen(text);
                size_t n = 0;
                for (const char* p = text; p < end && n < gids.size(); ++p) {
                    if (unsigned(*p) - '0' < 10) p = std::from_chars(p, end, gids[n++]).ptr;
                }
            } else {
                std::string packed = *eng::tmxdata::base64(text);
                libdeflate_zlib_decompress(inflater, packed.data(), packed.size(), gids.data(), gids.size() * 4,
                                           nullptr);
            }
        }
        std::vector<std::vector<std::pair<std::string, std::string>>> objects;
        for (pugi::xml_node o : map.child("objectgroup").children("object")) {
            auto& texts = objects.emplace_back();
            texts.reserve(10);
            for (pugi::xml_attribute a : o.attributes()) texts.emplace_back(a.name(), a.value());
            for (pugi::xml_node p : o.child("properties").children("property"))
                texts.emplace_back(p.attribute("name").value(), p.attribute("value").value());
        }
        benchmark::DoNotOptimize(layers);
        benchmark::DoNotOptimize(objects);
    }
    libdeflate_free_decompressor(inflater);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_DecodeTmxFloor);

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
