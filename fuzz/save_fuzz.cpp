// Fuzz target: the game's real save loading on a scratch data folder, with the input as the save, as the
// backup beside a missing save and as the backup beside a damaged one. Whatever the files hold, the game
// that loads them saves a file that loads again without trouble.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/files.h"
#include "fuzz_files.h"
#include "state/GameManager.h"

namespace {

// A new process on the data folder as it is.
GameManager* start(const std::string& dir) {
    GameManager::resetForTests();
    eng::resetEngine();
    eng::device().setQuiet(true);
    eng::files().setWritableDir(dir);
    return GameManager::sharedManager();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const char* const mains[] = {nullptr, "", "not a property list"};  // as the save, missing, damaged
    for (const char* main : mains) {
        const std::string& dir = fuzz::scratch();
        const std::string save = dir + "/savedata.udy";
        if (!main) {
            eng::Files::writeAtomic(save, bytes);
        } else {
            eng::Files::writeAtomic(save + ".bak", bytes);
            if (*main) eng::Files::writeAtomic(save, main);
        }
        GameManager* g = start(dir);
        g->setEvSwitch(1, g->checkEvSwitch(1) + 1);
        g->saveGameData();
        g->saveCollectionData();
        if (start(dir)->saveTrouble != SaveFile::Trouble::None) std::abort();  // our own save did not read
    }
    GameManager::resetForTests();
    eng::resetEngine();
    return 0;
}
