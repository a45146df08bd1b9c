// Opening addresses: only http(s) passes, and processes start from an argument vector with no shell between.
#include "host/url.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/MakerServer.h"

// Checks which addresses may be opened and how a helper process is started. The two address tests
// walk through tables of accepted and refused strings, the second of them under a MakerServer
// override that decides which local folder counts. The last test starts a real process, waits for
// it and then looks at the file system to see what was run.
TEST(Url, OnlyPlainHttpAndHttpsOpen) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"http://zarva-games.example/", true},
        {"https://zarva-games.example/privacy", true},
        {"HTTPS://zarva-games.example/a?b=1&c=%20#top", true},
        {"https://x.example/a;b", true},  // ';' is a URL character; no shell ever sees it
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://x; rm -rf ~", false},
        {"https://x.example/\nsecond", false},
        {"https://x.example/\"quoted\"", false},
        {"https://x.example/'q'", false},
        {"https://x.example/`id`", false},
        {"https://", false},
        {"https:///path", false},
        {"ftp://x.example/", false},
        {" https://x.example/", false},
        {"httpx://x.example/", false},
        {"https://x.example/\xe6\x97\xa5", false},
    };
    // EXPECT lets the loop go on after a mismatch, and the printed address tells which row failed.
    for (const auto& c : cases) EXPECT_EQ(host::isOpenableUrl(c.url), c.ok) << c.url;
}

// The rows fix the edges of the match: "makers" shares the leading text but is another folder,
// ".." is refused even though the path starts in the right place, and a space is refused as well.
TEST(Url, OnlyTheShippedMakersOwnPagesOpenFromFiles) {
    MakerServer::setOverride("file:///opt/zarva/content/maker");
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"file:///opt/zarva/content/maker/privacy", true},
        {"file:///opt/zarva/content/maker/apps/lanternferry.html", true},
        {"file:///opt/zarva/content/maker/../../../etc/passwd", false},
        {"file:///opt/zarva/content/makers/privacy", false},
        {"file:///etc/passwd", false},
        {"file:///opt/zarva/content/maker/a b", false},
        {"https://x.example/privacy", false},  // not a file: isOpenableUrl's to judge
    };
    for (const auto& c : cases) EXPECT_EQ(host::isShippedMakerPage(c.url), c.ok) << c.url;
    // The address checked next passed under the file override, so its refusal comes from the
    // override alone.
    MakerServer::setOverride("https://maker.example");
    EXPECT_FALSE(host::isShippedMakerPage("file:///opt/zarva/content/maker/privacy"))
        << "a web server has no files";
    MakerServer::setOverride("");
}

TEST(Url, SpawnPassesEachArgumentAsItIs) {
    // A file name a shell would split and run as a second command arrives whole.
    const auto dir = std::filesystem::temp_directory_path() / ("zarva-spawn-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto odd = dir / "a; touch injected";
    pid_t pid = host::spawnProcess({"touch", odd.string()});
    // This must stop the test on failure, because waitpid given -1 would wait for any child of the
    // process.
    ASSERT_GT(pid, 0);
    int status = 0;
    // The child has to finish before the files are looked at, and the wait also reaps it.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(odd));
    EXPECT_FALSE(std::filesystem::exists(dir / "injected"));
    // A shell would have run the second command in the working directory, hence the relative path.
    EXPECT_FALSE(std::filesystem::exists("injected"));
    std::filesystem::remove_all(dir);

    EXPECT_EQ(host::spawnProcess({}), -1);
    // A missing program is reported by the call itself, with no child left to wait for.
    EXPECT_EQ(host::spawnProcess({"zarva-no-such-program-anywhere"}), -1);
}
