// Flow-test helper: reads or prepares a run's save from inside the test, on the game's own manager.
#pragma once

#include "engine/engine.h"
#include "flows/runner_util.h"
#include "state/GameManager.h"

namespace flows {

// Runs `use` on a fresh manager whose writable folder is the run's data folder, between clean engines, so
// what it saves is what the next run of zarva loads and nothing of it lingers in this process.
template <class F>
void withSave(const ScriptRun& run, F use) {
    GameManager::resetForTests();
    eng::resetEngine();
    eng::device().setQuiet(true);
    eng::files().setWritableDir(run.dataDir().string());
    use(*GameManager::sharedManager());
    GameManager::resetForTests();
    eng::resetEngine();
}

}  // namespace flows
