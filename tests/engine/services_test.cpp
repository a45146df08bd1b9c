// Audio record, HTTP delivery on the main thread, held directions, and image files.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core_util.h"
#include "data_util.h"
#include "engine/audio.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/texture.h"

namespace {

using namespace eng;
using testutil::EngineTest;

class Services : public EngineTest {
  protected:
    // GoogleTest builds a new fixture object for each test, so each one gets its own TempDir
    // object.
    testutil::TempDir dir;
};

// Logs what reached it.
class RecordingAudio : public AudioBackend {
  public:
    // The vector belongs to the test, which keeps reading it after the recorder has been moved
    // into Audio; the recorder only appends through the pointer.
    explicit RecordingAudio(std::vector<std::string>* log) : log_(log) {}
    void preloadEffect(const std::string& p) override { log_->push_back("preload " + p); }
    void playEffect(const std::string& p) override { log_->push_back("effect " + p); }
    void playMusic(const std::string& p, bool loop) override {
        log_->push_back("music " + p + (loop ? " loop" : ""));
    }
    void stopMusic() override { log_->push_back("stop"); }
    void pauseMusic() override { log_->push_back("pause"); }
    void resumeMusic() override { log_->push_back("resume"); }

  private:
    std::vector<std::string>* log_;
};

TEST_F(Services, AudioRecordsEveryRequestAndForwardsWhatExists) {
    // A few bytes are enough as content, since the recorder only notes paths and never decodes a
    // file.
    dir.write("se_ok.wav", "RIFF");
    dir.write("bgm.ogg", "OggS");
    files().setRoots({dir.path()});
    std::vector<std::string> log;
    Audio& a = engine().audio();
    a.setBackend(std::make_unique<RecordingAudio>(&log));
    a.preloadEffect("se_ok.wav");
    a.playEffect("se_ok.wav");
    // Counted just before the missing file is asked for, so the check below measures only the line
    // that request adds.
    size_t logged = device().recentLog().size();
    a.playEffect("se_missing.wav");  // recorded, one log line, nothing played
    EXPECT_EQ(device().recentLog().size(), logged + 1);
    a.playMusic("bgm.ogg", true);
    EXPECT_TRUE(a.isMusicPlaying());
    a.pauseMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    a.resumeMusic();
    // Muting cuts the backend off but not the record: this play becomes the third entry in
    // effectsPlayed(), while the log below holds a single "effect" line.
    a.setMuted(true);
    a.playEffect("se_ok.wav");
    a.setMuted(false);
    a.stopMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_EQ(a.effectsPlayed(), (std::vector<std::string>{"se_ok.wav", "se_missing.wav", "se_ok.wav"}));
    EXPECT_EQ(a.effectsPreloaded(), std::vector<std::string>{"se_ok.wav"});
    // Stopping clears only the playing state; the last file and its loop flag can still be read.
    EXPECT_EQ(a.musicFile(), "bgm.ogg");
    EXPECT_TRUE(a.musicLoop());
    // Audio records the name as asked for, but hands the backend the path found under the root, so
    // the log is compared with full paths.
    std::string ok = dir.file("se_ok.wav"), bgm = dir.file("bgm.ogg");
    EXPECT_EQ(log, (std::vector<std::string>{"preload " + ok, "effect " + ok, "music " + bgm + " loop",
                                             "pause", "resume", "stop"}));
}

// Answers from a worker thread, possibly after the Http that asked is gone.
class ThreadedHttp : public HttpBackend {
  public:
    // A std::thread destroyed while still joinable ends the program, so every worker is joined
    // before the vector goes.
    ~ThreadedHttp() override {
        for (auto& t : workers_) t.join();
    }
    void start(const HttpRequest& req, std::function<void(HttpResponse)> done) override {
        // The url is copied and the callback moved into the worker, because `req` is only a
        // reference and may be gone by the time the thread runs.
        workers_.emplace_back([url = req.url, done = std::move(done)] {
            HttpResponse r;
            r.ok = true;
            r.status = 200;
            r.body = "body of " + url;
            done(r);
        });
    }

  private:
    std::vector<std::thread> workers_;
};

TEST_F(Services, HttpDeliversOnPollOnly) {
    Http http;
    http.setBackend(std::make_unique<ThreadedHttp>());
    std::vector<std::string> got;
    // The callbacks append to `got` without a lock, which relies on poll() running them on this
    // thread and not on a worker.
    http.get({"a"}, [&](const HttpResponse& r) { got.push_back(r.body); });
    http.get({"b"}, [&](const HttpResponse& r) { got.push_back(r.body); });
    EXPECT_EQ(http.pending(), 2);
    while (http.pending() > 0) {
        http.poll();
        std::this_thread::yield();
    }
    // The two workers may finish in either order, so the answers are sorted before comparing.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"body of a", "body of b"}));

    // With no backend set, a request still gets an answer, a failed one, and it too waits for
    // poll().
    Http offline;
    HttpResponse seen;
    offline.get({"http://example.invalid/"}, [&](const HttpResponse& r) { seen = r; });
    EXPECT_EQ(seen.error, "");  // not before the next poll
    offline.poll();
    EXPECT_FALSE(seen.ok);
    EXPECT_EQ(seen.error, "network is off");
}

TEST_F(Services, WaitingForAnswersHoldsUntilEveryRequestIsAnsweredAndDeliversNothingItself) {
    std::function<void(HttpResponse)> held;
    // Keeps the completion callback instead of calling it, so the test picks the moment of the
    // answer. The slot points at a local of the test because the backend itself is moved into
    // Http.
    struct Holding : HttpBackend {
        std::function<void(HttpResponse)>* slot;
        void start(const HttpRequest&, std::function<void(HttpResponse)> done) override {
            *slot = std::move(done);
        }
    };
    Http http;
    auto b = std::make_unique<Holding>();
    b->slot = &held;
    http.setBackend(std::move(b));
    EXPECT_TRUE(http.waitForAnswers(0)) << "nothing in flight";
    int called = 0;
    http.get({"x"}, [&](const HttpResponse&) { ++called; });
    EXPECT_FALSE(http.waitForAnswers(20)) << "no answer yet";
    std::thread answer([&] {
        // The delay makes it likely that the main thread is already waiting when the answer comes,
        // so the wait has to notice an answer that arrives midway.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        held(HttpResponse{});
    });
    EXPECT_TRUE(http.waitForAnswers(10000));
    // The thread uses `held` by reference, so it must end before that local does.
    answer.join();
    EXPECT_EQ(called, 0) << "answers wait for the next poll";
    http.poll();
    EXPECT_EQ(called, 1);
}

TEST_F(Services, LateAnswerAfterTheHttpIsGoneIsHarmless) {
    // Declared outside the inner block so that the callback outlives the Http that handed it out;
    // `called` sits outside for the same reason.
    std::function<void(HttpResponse)> late;
    struct Holding : HttpBackend {
        std::function<void(HttpResponse)>* slot;
        void start(const HttpRequest&, std::function<void(HttpResponse)> done) override {
            *slot = std::move(done);
        }
    };
    bool called = false;
    {
        Http http;
        auto b = std::make_unique<Holding>();
        b->slot = &late;
        http.setBackend(std::move(b));
        http.get({"x"}, [&](const HttpResponse&) { called = true; });
    }
    // Joined within the same statement, so the late answer has been handled completely before
    // `called` is checked.
    std::thread([&] { late(HttpResponse{}); }).join();
    EXPECT_FALSE(called);
}

TEST_F(Services, HeldDirectionsNewestWins) {
    Input in;
    EXPECT_EQ(in.held(), Direction::None);
    in.setHeld(Direction::Left, true);
    in.setHeld(Direction::Up, true);
    // Ends a frame with both keys down, so the later releases count at once instead of being put
    // off to the end of a frame.
    in.endFrame();
    EXPECT_EQ(in.held(), Direction::Up);
    in.setHeld(Direction::Up, true);  // a repeat is not a second press
    in.endFrame();
    in.setHeld(Direction::Up, false);
    EXPECT_EQ(in.held(), Direction::Left);
    in.setHeld(Direction::Right, true);
    // Letting go of an older direction leaves the newest in force.
    in.setHeld(Direction::Left, false);
    EXPECT_EQ(in.held(), Direction::Right);
    in.clear();
    EXPECT_EQ(in.held(), Direction::None);
}

// A key let go before a frame saw it is held for that one frame, as a tap on the screen's pad is; pressed
// again meanwhile it is simply held.
TEST_F(Services, AKeyTappedWithinOneFrameIsHeldThroughTheNext) {
    Input in;
    in.setHeld(Direction::Right, true);
    in.setHeld(Direction::Right, false);
    EXPECT_EQ(in.held(), Direction::Right);
    in.endFrame();
    EXPECT_EQ(in.held(), Direction::None);

    in.setHeld(Direction::Left, true);
    in.setHeld(Direction::Left, false);
    // The second press cancels the release that was waiting for the frame to end; otherwise the
    // first endFrame() would drop Left.
    in.setHeld(Direction::Left, true);
    in.endFrame();
    in.endFrame();
    EXPECT_EQ(in.held(), Direction::Left);
    in.setHeld(Direction::Left, false);  // seen by frames already: let go at once
    EXPECT_EQ(in.held(), Direction::None);

    in.setHeld(Direction::Up, true);
    // No frame has ended since the press, so setHeld(Up, false) would have kept Up held here;
    // release() does not wait.
    in.release(Direction::Up);  // a pad pulled out lets go at once
    EXPECT_EQ(in.held(), Direction::None);
}

TEST_F(Services, ImagesRoundTripAndTheCacheLoadsOnce) {
    Image img;
    img.width = 3;
    img.height = 2;
    for (int i = 0; i < 6; ++i) {
        // Pixel 0 is fully transparent yet has colour (0, 255, 7), so the round trip also proves
        // that colour under zero alpha is kept.
        for (uint8_t c : {uint8_t(i * 40), uint8_t(255 - i), uint8_t(7), uint8_t(i == 0 ? 0 : 255)}) {
            img.rgba.push_back(c);
        }
    }
    ASSERT_TRUE(savePng(img, dir.file("p.png")));
    auto back = loadImage(dir.file("p.png"));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->rgba, img.rgba);
    // Pixel 1 is 40, 254, 7, 255, which packs as 0x28FE07FF with red in the top byte.
    EXPECT_EQ(back->pixel(1, 0), 0x28FE07FFu);
    // x = 3 is one past the row and reads as 0, not as the first pixel of the next row.
    EXPECT_EQ(back->pixel(3, 0), 0u);
    ASSERT_TRUE(saveJpeg(img, dir.file("p.jpg"), 80));
    auto jpg = loadImage(dir.file("p.jpg"));
    ASSERT_TRUE(jpg.ok()) << jpg.error();
    // JPEG is lossy and has no alpha, so only the size is compared.
    EXPECT_EQ(jpg->width, 3);
    EXPECT_FALSE(savePng(Image{}, dir.file("empty.png")));
    // Noise that deflate cannot shrink, larger than one output buffer and one IDAT chunk, every byte value.
    Image noise{701, 500, std::vector<uint8_t>(size_t(701) * 500 * 4)};
    uint32_t seed = 1;
    // The fixed seed gives the same noise on every run. The state wraps at 32 bits and the top
    // byte is taken, as the low bits of such a generator repeat after short cycles: the first
    // state is 0x41C67EA6, giving 0x41.
    for (uint8_t& b : noise.rgba) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    ASSERT_TRUE(savePng(noise, dir.file("noise.png")));
    auto noiseBack = loadImage(dir.file("noise.png"));
    ASSERT_TRUE(noiseBack.ok()) << noiseBack.error();
    EXPECT_EQ(noiseBack->width, 701);
    EXPECT_TRUE(noiseBack->rgba == noise.rgba);
    EXPECT_FALSE(loadImage(dir.file("missing.png")).ok());
    dir.write("broken.png", "not a picture");

    files().setRoots({dir.path()});
    Ptr<Texture> t = engine().textures().get("p.png");
    ASSERT_TRUE(t);
    // The second request must return the same object, not an equal copy.
    EXPECT_EQ(engine().textures().get("p.png"), t);
    size_t logged = device().recentLog().size();
    EXPECT_FALSE(engine().textures().get("missing.png"));
    EXPECT_FALSE(engine().textures().get("broken.png"));
    EXPECT_EQ(device().recentLog().size(), logged + 2);

    // PNG pixels are decoded when first drawn: the size comes from the header, a damaged body logs then.
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->image().rgba, img.rgba);
    std::string cut = testutil::readText(dir.file("p.png"));
    // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep the size intact
    // and break off 7 bytes into the next chunk.
    dir.write("cut.png", cut.substr(0, 40));
    Ptr<Texture> damaged = engine().textures().get("cut.png");
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->width(), 3);
    EXPECT_EQ(damaged->image().width, 0);
    // Asked twice on purpose: the failed decode must be remembered, or the second call would log
    // again.
    EXPECT_EQ(damaged->image().width, 0);
    // Counted from before the missing and broken files, which account for the other two lines.
    EXPECT_EQ(device().recentLog().size(), logged + 3) << "one line, the first time";
}

}  // namespace
