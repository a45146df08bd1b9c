// Resources read in place from a zip archive: the search order beside folders, and archives and entries that
// are damaged, cut short, escaping, oversized or bombs, each a missing file with one line.
#include "engine/archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "data_util.h"
#include "engine/engine.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A zip of `entries` (name, bytes), deflated, as a string of its bytes.
std::string zipOf(const Entries& entries) {
    testutil::TempDir dir;
    const std::string path = dir.file("made.zip");
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 leaves the bytes with the caller. libzip reads them only in
        // zip_close, so `entries` must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        const zip_int64_t i = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW);
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 9);
    }
    // Closing is what compresses the entries and writes the file, so it has to come before the
    // bytes are read back.
    zip_close(z);
    return testutil::readText(path);
}

void put32(std::string& bytes, size_t at, uint32_t v) {
    // Lowest byte first, as zip stores its numbers, whatever the host's own order: 100 becomes 64
    // 00 00 00 in hex. The caller makes sure that four bytes remain from `at`.
    for (int k = 0; k < 4; ++k) bytes[at + size_t(k)] = char((v >> (8 * k)) & 0xff);
}

// Sets the declared (uncompressed) size of every entry, in its local header and in the central directory:
// how a bomb or a liar is made from an honest archive.
std::string declaring(std::string bytes, uint32_t size) {
    // The headers are found by their signatures. A local header has 30 fixed bytes with the size
    // at offset 22, a central one 46 with the size at 24; the loop bound covers the first, so the
    // second needs its own check. Compressed sizes and checksums keep their honest values.
    for (size_t at = 0; at + 30 <= bytes.size(); ++at) {
        if (bytes.compare(at, 4, "PK\x03\x04") == 0) put32(bytes, at + 22, size);
        if (bytes.compare(at, 4, "PK\x01\x02") == 0 && at + 46 <= bytes.size()) put32(bytes, at + 24, size);
    }
    return bytes;
}

class ArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::resetEngine();
        eng::device().setQuiet(true);
    }
    void TearDown() override { eng::resetEngine(); }

    std::string write(const std::string& name, const std::string& bytes) {
        dir_.write(name, bytes);
        return dir_.file(name);
    }
    // Lines logged since the last call.
    std::vector<std::string> newLines() {
        const auto all = eng::device().recentLog();
        // The start is capped at the log's length, so a log shorter than the remembered count
        // gives an empty list instead of an iterator past the end.
        std::vector<std::string> out(all.begin() + std::ptrdiff_t(std::min(seen_, all.size())), all.end());
        seen_ = all.size();
        return out;
    }

    testutil::TempDir dir_;
    size_t seen_ = 0;
};

TEST_F(ArchiveTest, ArchiveRootsAreSearchedInTheirPlaceAmongFolders) {
    std::filesystem::create_directories(dir_.file("folder/hd"));
    dir_.write("folder/hd/both.png", "folder");
    dir_.write("folder/hd/only_folder.png", "F");
    const std::string zip =
        write("content.zip",
              zipOf({{"hd/both.png", "zip"}, {"sd/low.png", "low"}, {"top.txt", "top"}, {"hd/", ""}}));
    const std::string apk =
        write("app.apk", zipOf({{"assets/hd/in_app.png", "app"}, {"other/hd/x.png", "x"}}));
    eng::Files& f = eng::files();
    // Within a root "hd" comes before "sd", and names lying directly under the root, such as
    // top.txt, are found too.
    f.setSearchFolders({"hd", "sd"});
    // A root can be an archive, a folder, or a folder inside an archive, as with the last one.
    f.setRoots({zip, dir_.file("folder"), apk + "/assets"});
    struct Case {
        const char* name;
        std::string path, bytes, underRoot;
    } cases[] = {
        {"both.png", zip + "/hd/both.png", "zip", "hd/both.png"},  // the archive is the first root
        {"low.png", zip + "/sd/low.png", "low", "sd/low.png"},
        {"top.txt", zip + "/top.txt", "top", "top.txt"},
        {"only_folder.png", dir_.file("folder/hd/only_folder.png"), "F", "hd/only_folder.png"},
        {"in_app.png", apk + "/assets/hd/in_app.png", "app", "hd/in_app.png"},  // inside an app's package
        {"x.png", "", "", ""},                                                  // outside that folder
        {"../other/hd/x.png", "", "", ""},
        {"sd", "", "", ""},  // an archive's folder is no file
        {"missing.png", "", "", ""},
    };
    for (const Case& c : cases) {
        // Joined to the assets root and simplified, "../other/hd/x.png" would name a real entry of
        // app.apk. It must come back empty, because a lookup may not climb out of its root.
        EXPECT_EQ(f.fullPath(c.name), c.path) << c.name;
        if (c.path.empty()) continue;
        eng::Files::Read r = eng::Files::read(c.path);
        EXPECT_TRUE(r) << c.name;
        EXPECT_EQ(r.bytes, c.bytes) << c.name;
        EXPECT_TRUE(eng::Files::isFile(c.path)) << c.name;
        EXPECT_EQ(f.relativeToRoot(c.path), c.underRoot) << c.name;
    }
    // The paths come in root order, the archive's before the folder's.
    EXPECT_EQ(f.allPaths("both.png"),
              (std::vector<std::string>{zip + "/hd/both.png", dir_.file("folder/hd/both.png")}));
    // A missing entry reads as a missing file.
    EXPECT_EQ(eng::Files::read(zip + "/hd/nothing.png").failure, eng::Files::ReadFailure::missing);
    EXPECT_FALSE(eng::Files::isFile(zip + "/hd/nothing.png"));
    // Ordinary misses are silent; only damage is worth a log line.
    EXPECT_TRUE(newLines().empty());
}

TEST_F(ArchiveTest, BadArchivesAndEntriesAreMissingFilesWithOneLineEach) {
    const std::string good = zipOf({{"hd/a.png", std::string(5000, 'a')}, {"hd/b.png", "bbbb"}});
    const std::string zeros(2 << 20, '\0');
    // Half a file has lost the central directory at its end, so no entry can be listed. 0xFFFFFFFE
    // is the largest 32-bit size that is not the format's mark for a ZIP64 size. The last two
    // bombs hold the same 2 MiB of zeros: one is refused by its declared size, the other only once
    // inflating passes the 100 bytes it admits to.
    struct Case {
        const char* what;
        std::string bytes;
        const char* entry;                // looked up as "hd/<entry>"
        eng::Files::ReadFailure failure;  // of the read, when the lookup finds it
        bool found;                       // whether the lookup finds the entry at all
        const char* line;                 // a part of the one line logged, "" for none
    } cases[] = {
        {"not a zip", std::string(4096, 'x'), "a.png", {}, false, "is not a zip archive we can read"},
        {"cut in half",
         good.substr(0, good.size() / 2),
         "a.png",
         {},
         false,
         "is not a zip archive we can read"},
        {"empty file", "", "a.png", {}, false, "is not a zip archive we can read"},
        {"escaping name",
         zipOf({{"../hd/a.png", "evil"}, {"hd/../../a.png", "evil"}, {"/hd/a.png", "abs"}}),
         "a.png",
         {},
         false,
         "leaves the archive's root"},
        {"4 GiB declared", declaring(zipOf({{"hd/a.png", "small"}}), 0xFFFFFFFE), "a.png",
         eng::Files::ReadFailure::tooLarge, true, ""},
        {"bomb declaring its size", declaring(zipOf({{"hd/a.png", zeros}}), 1u << 30), "a.png",
         eng::Files::ReadFailure::tooLarge, true, ""},
        {"bomb hiding its size", declaring(zipOf({{"hd/a.png", zeros}}), 100), "a.png",
         eng::Files::ReadFailure::missing, true, "read as a missing file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round writes over the same path, so the case holds only if setRoots takes up the
        // new bytes and not an archive opened earlier under that name.
        const std::string zip = write("bad.zip", c.bytes);
        eng::Files& f = eng::files();
        f.setSearchFolders({"hd"});
        f.setRoots({zip});
        // The log is read between setRoots and the lookup. For entries that are not found, the
        // lines must already be there, and the last check of the loop shows that the lookup added
        // none.
        std::vector<std::string> lines = newLines();
        const std::string path = f.fullPath(c.entry);
        EXPECT_EQ(!path.empty(), c.found);
        if (!path.empty()) {
            eng::Files::Read r = eng::Files::read(path);
            EXPECT_EQ(r.failure, c.failure);
            EXPECT_TRUE(r.bytes.empty());
            if (c.failure == eng::Files::ReadFailure::tooLarge) {
                // The size is reported even though no bytes are handed over, so a caller can tell
                // how large the refused entry claimed to be.
                EXPECT_GT(r.size, eng::Files::kReadLimit);
            }
            for (const std::string& l : newLines()) lines.push_back(l);
            // Once refused while inflating, the entry is gone: the next lookup finds the next root.
            if (c.failure == eng::Files::ReadFailure::missing) {
                EXPECT_EQ(f.fullPath(c.entry), "");
            }
        }
        if (c.line[0]) {
            // The escaping case has three bad names and gets a line for each. `what` is a char
            // pointer, so the std::string makes this compare text and not addresses.
            ASSERT_EQ(lines.size(), c.what == std::string("escaping name") ? 3u : 1u)
                << ::testing::PrintToString(lines);
            for (const std::string& l : lines) EXPECT_NE(l.find(c.line), std::string::npos) << l;
        } else {
            EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
        }
        EXPECT_TRUE(newLines().empty());
    }
}

TEST_F(ArchiveTest, ABrokenEntryGivesWayToTheNextRoot) {
    std::filesystem::create_directories(dir_.file("folder/hd"));
    dir_.write("folder/hd/a.png", "from the folder");
    const std::string zip = write("liar.zip", declaring(zipOf({{"hd/a.png", std::string(100000, 'z')}}), 10));
    eng::Files& f = eng::files();
    f.setSearchFolders({"hd"});
    f.setRoots({zip, dir_.file("folder")});
    // The lookup does not inflate anything, so the false size of 10 goes unnoticed and the
    // archive, as first root, still wins.
    EXPECT_EQ(f.fullPath("a.png"), zip + "/hd/a.png");
    // This failed read is what retires the entry; without it the next lookup would name the
    // archive again.
    EXPECT_FALSE(eng::Files::read(zip + "/hd/a.png"));
    EXPECT_EQ(f.fullPath("a.png"), dir_.file("folder/hd/a.png"));
}

TEST(ArchiveThread, ReadsFromManyThreadsAtOnce) {
    testutil::TempDir dir;
    Entries entries;
    for (int i = 0; i < 8; ++i)
        entries.emplace_back("e" + std::to_string(i), std::string(20000 + i, char('a' + i)));
    dir.write("many.zip", zipOf(entries));
    std::shared_ptr<eng::Archive> a = eng::Archive::open(dir.file("many.zip"));
    ASSERT_TRUE(a);
    std::vector<std::thread> threads;
    std::vector<int> good(8, 0);
    // `t` is captured by value because the loop goes on changing it while the threads run.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 20; ++k) {
                // The threads start on different entries and walk round all eight, so in 20 rounds
                // each thread reads every entry at least twice.
                const int i = (t + k) % 8;
                eng::Files::Read r = eng::Files::read(dir.file("many.zip") + "/e" + std::to_string(i));
                // Each thread counts in its own element of a vector that is never resized, so no
                // lock is needed; the counts are read only after every join.
                if (r && r.bytes == entries[size_t(i)].second) ++good[size_t(t)];
            }
        });
    for (std::thread& t : threads) t.join();
    for (int g : good) EXPECT_EQ(g, 20);
}

}  // namespace
