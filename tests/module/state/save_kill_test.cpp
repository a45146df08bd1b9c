// Saving killed part-way: at every step of a save (a hook stops the process between the writes) and at
// random moments, the next start loads a whole save whose position belongs to its progress, with nothing
// lost but the save in flight.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "state_env.h"

namespace {

int gStopAt = 0;  // the step of the child's save at which it stops itself
int gSteps = 0;

void stopAtStep(const char*) {
    if (++gSteps == gStopAt) _exit(0);
}

// Save number n: switch 99 counts, and the position is computed from the count, so a mismatch shows.
std::string positionOf(int n) {
    return std::to_string(100000 + n);
}

void play(GameManager* g, int n) {
    g->setEvSwitch(99, n);
    g->gateway = positionOf(n);
    g->direct = 1 + n % 4;
}

// Whatever is in the files: no temporaries left, and position and progress from the same save.
void expectWholeSave(GameManager* g, int n) {
    EXPECT_EQ(g->checkEvSwitch(99), n);
    EXPECT_EQ(g->gateway, positionOf(n));
    EXPECT_EQ(g->direct, 1 + n % 4);
}

}  // namespace

class SaveKill : public StateTest {
  protected:
    // Leftover temporary files in the folder (a start must have removed them).
    int temporaries() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            n += e.path().filename().string().find(".tmp-") != std::string::npos;
        return n;
    }
    // Runs `child` in a child process (which must end with _exit) and returns its wait status.
    template <class F>
    int inChild(F child) {
        GameManager::resetForTests();
        pid_t pid = fork();
        if (pid == 0) {
            restart();
            child();
            _exit(2);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }
};

TEST_F(SaveKill, StoppedAtEveryStepOfASaveTheNextStartHasTheOldOrTheNewSave) {
    int steps = 0;
    for (int stopAt = 1;; ++stopAt) {
        SCOPED_TRACE("stopped at step " + std::to_string(stopAt));
        wipe();
        play(gm(), 1);
        gm()->saveGameData();
        gm()->saveGameData();
        int status = inChild([&] {
            gStopAt = stopAt;
            GameManager* g = gm();
            play(g, 2);
            eng::Files::setStepHookForTests(stopAtStep);
            g->saveGameData();
            _exit(1);  // the save ran to its end before that step
        });
        ASSERT_TRUE(WIFEXITED(status));
        restart();
        GameManager* g = gm();
        EXPECT_EQ(temporaries(), 0);
        EXPECT_EQ(logLines("NEW DATA").size(), 0u);
        expectWholeSave(g, g->checkEvSwitch(99) == 2 ? 2 : 1);
        if (WEXITSTATUS(status) == 1) {
            EXPECT_EQ(g->checkEvSwitch(99), 2);
            break;
        }
        ++steps;
    }
    EXPECT_EQ(steps, 5) << "the save stops once written, once its backup is kept and once it is in place, "
                           "then the settings that follow it once written and once in place";
}

TEST_F(SaveKill, KilledAtRandomMomentsWhileSavingEverySaveThatEndedIsKept) {
    play(gm(), 0);
    gm()->saveGameData();
    std::mt19937 random(15);
    int saved = 0;  // the last save a child reported finished
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        GameManager::resetForTests();
        pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            restart();
            GameManager* g = gm();
            int ready = g->checkEvSwitch(99);
            (void)!write(pipeFds[1], &ready, sizeof ready);  // loaded: the saving starts
            for (int n = ready + 1;; ++n) {
                play(g, n);
                g->saveGameData();
                (void)!write(pipeFds[1], &n, sizeof n);
            }
        }
        close(pipeFds[1]);
        int n = 0;
        ASSERT_EQ(read(pipeFds[0], &n, sizeof n), ssize_t(sizeof n));
        usleep(std::uniform_int_distribution<int>(0, 6000)(random));
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        while (read(pipeFds[0], &n, sizeof n) == sizeof n) saved = n;
        close(pipeFds[0]);

        restart();
        GameManager* g = gm();
        const int loaded = g->checkEvSwitch(99);
        EXPECT_TRUE(loaded == saved || loaded == saved + 1) << "loaded " << loaded << ", saved " << saved;
        expectWholeSave(g, loaded);
        EXPECT_EQ(temporaries(), 0);
        EXPECT_EQ(logLines("NEW DATA").size(), 0u);
        saved = loaded;
        if (HasFailure()) break;
    }
    EXPECT_GT(saved, 50) << "the kills came while saving";
}
