// Test environment for the progress state: a fresh engine, a private writable directory, a fresh GameManager.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/plist.h"
#include "state/GameManager.h"

class StateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zarva-state-XXXXXX";
        dir_ = mkdtemp(tmpl);
        restart();
    }
    void TearDown() override {
        GameManager::resetForTests();
        eng::resetEngine();
        std::filesystem::remove_all(dir_);
    }

    // A new process: fresh engine and progress state reading what is on disk.
    virtual void restart() {
        GameManager::resetForTests();
        eng::resetEngine();
        eng::device().setQuiet(true);
        eng::files().setWritableDir(dir_);
    }
    // A new process on an empty data folder.
    void wipe() {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        restart();
    }
    GameManager* gm() { return GameManager::sharedManager(); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string savePath() const { return path("savedata.udy"); }
    void writeFile(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(eng::Files::writeAtomic(path(name), text).ok());
    }
    eng::PValue readSave() const {
        auto r = eng::readPlist(savePath());
        EXPECT_TRUE(r.ok()) << r.error();
        return r.ok() ? *r : eng::PValue();
    }
    // Log lines containing `part`.
    static std::vector<std::string> logLines(const std::string& part) {
        std::vector<std::string> out;
        for (const std::string& l : eng::device().recentLog())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    std::string dir_;
};
