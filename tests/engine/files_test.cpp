// Files: resource search order, the writable directory from the environment, whole reads and atomic writes.
#include "engine/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "data_util.h"

namespace {

// Works on real files in a temporary directory and compares complete paths, bytes and failure
// reasons. A lookup goes through the roots from the front, trying each search folder in order and
// then the root itself, and returns the first file found or an empty string. Reading and writing
// take complete paths and do not use that search. The writable directory is worked out from a set
// value or the environment and created when asked for.
TEST(Files, SearchOrderIsRootsThenFoldersThenTheRootItself) {
    testutil::TempDir dir;
    for (const char* d : {"a", "a/hd", "a/sd", "b", "b/hd"}) std::filesystem::create_directories(dir.file(d));
    dir.write("a/sd/only_sd.png", "");
    dir.write("a/hd/both.png", "");
    dir.write("a/sd/both.png", "");
    dir.write("a/root.png", "");
    dir.write("a/hd/root.png", "");
    dir.write("b/hd/front.png", "");
    dir.write("a/hd/front.png", "");
    dir.write("b/late.png", "");

    // With b put in front of a, late.png is tried in b/hd, b/sd and then b, where it is found.
    // Only when all of b fails does a/hd get its turn, as for both.png.
    eng::Files f;
    f.setRoots({dir.file("a")});
    f.setSearchFolders({"hd", "sd"});
    f.addRootFront(dir.file("b"));
    struct Case {
        const char* name;
        std::string want;
    } cases[] = {
        {"only_sd.png", dir.file("a/sd/only_sd.png")},
        {"both.png", dir.file("a/hd/both.png")},
        {"root.png", dir.file("a/hd/root.png")},
        {"front.png", dir.file("b/hd/front.png")},
        {"late.png", dir.file("b/late.png")},
        {"missing.png", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(f.fullPath(c.name), c.want) << c.name;
    // A complete path skips the search, but the file still has to exist for it to be returned.
    EXPECT_EQ(f.fullPath(dir.file("a/root.png")), dir.file("a/root.png"));
    EXPECT_EQ(f.fullPath(dir.file("a/nothing.png")), "");
    EXPECT_TRUE(f.exists("late.png"));
    EXPECT_FALSE(f.exists("missing.png"));
}

// The result ends in a slash, so a file name can be appended directly. None of these directories
// exist beforehand, so the missing parents have to be created as well.
TEST(Files, WritableDirComesFromTheFlagThenXdgThenHomeAndIsCreated) {
    testutil::TempDir dir;
    setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
    setenv("HOME", dir.file("home").c_str(), 1);
    {
        // Each setting gets a new Files object, so an earlier answer cannot stand in for the new
        // one.
        eng::Files f;
        f.setWritableDir(dir.file("flag"));
        EXPECT_EQ(f.writableDir(), dir.file("flag/"));
        EXPECT_TRUE(std::filesystem::is_directory(dir.file("flag")));
    }
    {
        eng::Files f;
        EXPECT_EQ(f.writableDir(), dir.file("xdg/zarva-dungeon/"));
        EXPECT_TRUE(std::filesystem::is_directory(dir.file("xdg/zarva-dungeon")));
    }
    // An empty or relative XDG_DATA_HOME counts as unset and HOME is used; a relative one would
    // otherwise depend on the current directory.
    for (const char* xdg : {"", "relative/path"}) {
        setenv("XDG_DATA_HOME", xdg, 1);
        eng::Files f;
        EXPECT_EQ(f.writableDir(), dir.file("home/.local/share/zarva-dungeon/")) << xdg;
    }
    unsetenv("XDG_DATA_HOME");
    eng::Files f;
    EXPECT_EQ(f.writableDir(), dir.file("home/.local/share/zarva-dungeon/"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("home/.local/share/zarva-dungeon")));
}

TEST(Files, ReadAndAtomicWrite) {
    testutil::TempDir dir;
    std::string path = dir.file("data.bin");
    // The length is given because the bytes contain a zero; without it the string would end after
    // the a.
    std::string bytes("a\0b\xff\n", 5);
    ASSERT_TRUE(eng::Files::writeAtomic(path, bytes).ok());
    EXPECT_EQ(eng::Files::read(path).bytes, bytes);
    // A mode set by hand, so that a replacement file with only its creation mode would be noticed
    // below.
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(eng::Files::writeAtomic(path, "second").ok());
    EXPECT_EQ(eng::Files::read(path).bytes, "second");
    struct stat st {};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // replacing a file keeps its mode
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left

    EXPECT_TRUE(eng::Files::isFile(path));
    EXPECT_FALSE(eng::Files::isFile(dir.path()));
    // The directory is missing, so the write fails, and the error has to name the path that was
    // asked for.
    auto s = eng::Files::writeAtomic(dir.file("none/x"), "y");
    EXPECT_NE(s.error.find(dir.file("none/x")), std::string::npos) << s.error;
}

// Each failure has its own reason, and no bytes come with it. The limit is inclusive: 3 bytes pass
// with a limit of 3 and are too large for 2. A path that goes through a plain file counts as
// missing.
TEST(Files, ReadGivesTheWholeFileOrWhyNot) {
    using F = eng::Files::ReadFailure;
    testutil::TempDir dir;
    dir.write("plain.txt", "abc");
    dir.write("locked.txt", "secret");
    chmod(dir.file("locked.txt").c_str(), 0);
    // Opening a pipe for reading normally blocks until a writer comes, so a reader that opened it
    // plainly would hang the test.
    mkfifo(dir.file("pipe").c_str(), 0600);
    // A link to itself: resolving it fails with an error other than not found, hence unreadable
    // and not missing.
    symlink("loop", dir.file("loop").c_str());
    // Sparse: past the default limit in size, nothing on the disk.
    const uintmax_t huge = eng::Files::kReadLimit + 1;
    dir.write("huge.bin", "");
    std::filesystem::resize_file(dir.file("huge.bin"), huge);
    const size_t limit = eng::Files::kReadLimit;
    const bool root = geteuid() == 0;  // root reads a file whatever its mode
    struct Case {
        std::string path;
        size_t limit;
        F want;
        std::string bytes;
    } cases[] = {
        {dir.file("plain.txt"), limit, F::none, "abc"},
        {dir.file("plain.txt"), 3, F::none, "abc"},
        {dir.file("plain.txt"), 2, F::tooLarge, ""},
        {dir.file("huge.bin"), limit, F::tooLarge, ""},
        {dir.file("missing"), limit, F::missing, ""},
        {dir.file("plain.txt/below"), limit, F::missing, ""},
        {dir.path(), limit, F::notFile, ""},
        {dir.file("pipe"), limit, F::notFile, ""},  // refused at once, not waited on
        {dir.file("loop"), limit, F::unreadable, ""},
        {dir.file("locked.txt"), limit, root ? F::none : F::unreadable, root ? "secret" : ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        eng::Files::Read r = eng::Files::read(c.path, c.limit);
        EXPECT_EQ(r.failure, c.want);
        EXPECT_EQ(bool(r), c.want == F::none);
        EXPECT_EQ(r.bytes, c.bytes);
    }
    // The size is reported even when the file is refused, so a caller can say how large it was.
    EXPECT_EQ(eng::Files::read(dir.file("huge.bin")).size, huge);
    EXPECT_EQ(eng::Files::read(dir.file("plain.txt"), 2).size, 3u);
}

}  // namespace
