// zarva: the game in a window, a headless script run, the map check, or a map's picture.
#include <iostream>
#include <string>
#include <vector>

#include "enemies/EnemyData.h"
#include "engine/engine.h"
#include "host/check_maps.h"
#include "host/game_entries.h"
#include "host/launch.h"
#include "host/map_kinds.h"
#include "host/modules.h"
#include "host/render_map.h"
#include "host/runner.h"
#include "objects/SDObjectData.h"

int main(int argc, char** argv) {
    auto options = host::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::cerr << options.error() << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << host::helpText();
        return 0;
    }
    if (options->version) {
        std::cout << "zarva " << ZARVA_VERSION << "\n";
        return 0;
    }
    if (options->mapKinds) {
        std::cout << mapkinds::toJson().write();
        return 0;
    }
    if (options->checkMaps) {
        const auto roots = host::resourceRoots(*options);
        if (roots.empty()) {
            std::cerr << "zarva: no resources to check\n";
            return 2;
        }
        const MapVocabulary names{SDObjectData::getNames(), EnemyData::getNames()};
        // Templates and tilesets a map names may lie anywhere in these roots, as in the game.
        eng::engine().files.setRoots(roots);
        return checkMaps(roots, std::cout, names) == 0 ? 0 : 1;
    }
    if (!options->renderMap.empty()) return host::renderMapCommand(*options, std::cerr);
    const host::NativeEntries entries = host::gameEntries();
    const int rc = options->headless ? host::Runner(*options, entries, std::cerr).runFile()
                                     : host::runWindow(*options, entries);
    // Closing the backends frees what the font and audio libraries hold until they are shut down.
    eng::shutdownEngine();
    return rc;
}
