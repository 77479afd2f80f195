/*
 * Tests the platform layer inside a `TempFolder` each. It covers the `RawFile` handle (create,
 * open, sequential and positional transfers, seek, size, close and move) and the file and folder
 * helpers. It also covers path splitting and wildcard search, copying onto itself or into a
 * missing folder, and `createNew` meeting a symbolic link.
 */
#include "common/platform.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.hpp"

namespace {

using common::RawFile;

TEST(RawFile, CreateWriteSeekReadAndTruncate) {
    tests::TempFolder folder;
    {
        RawFile file = RawFile::create("a.bin");
        ASSERT_TRUE(file.isOpen());
        const std::int32_t values[3] = {1, 2, 3};
        // Three 4-byte ints make 12 bytes; `write` returns the count it wrote.
        EXPECT_EQ(file.write(values, sizeof values), 12);
        // `seek` returns the new offset; offset 4 is the start of the second int, so the next read
        // yields 2.
        EXPECT_EQ(file.seek(4), 4);
        std::int32_t second = 0;
        EXPECT_EQ(file.read(&second, 4), 4);
        EXPECT_EQ(second, 2);
        EXPECT_EQ(file.size(), 12);
    }
    // create() truncates an existing file.
    { RawFile file = RawFile::create("a.bin"); }
    // The first block left 12 bytes; a second `create` empties the file.
    EXPECT_EQ(std::filesystem::file_size("a.bin"), 0u);
}

TEST(RawFile, ReadPastEndAndPositionalTransfers) {
    tests::TempFolder folder;
    tests::writeFileBytes("b.bin", "abcdef");
    RawFile file = RawFile::openReadWrite("b.bin");
    ASSERT_TRUE(file.isOpen());
    char text[8] = {};
    // From offset 4 of a 6-byte file only 2 bytes remain, so `readAt` returns the short count
    // instead of failing.
    EXPECT_EQ(file.readAt(4, text, 8), 2);  // only "ef" is there
    EXPECT_EQ(std::string(text, 2), "ef");
    // Positional write at offset 1 overwrites "bc" in place without changing the size, giving
    // "aXYdef".
    EXPECT_EQ(file.writeAt(1, "XY", 2), 2);
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.read(text, 1), -1);  // a closed handle transfers nothing
    EXPECT_EQ(tests::readFileBytes("b.bin"), "aXYdef");
}

TEST(RawFile, OpeningAMissingFileFailsWithoutCreatingIt) {
    tests::TempFolder folder;
    EXPECT_FALSE(RawFile::openRead("missing.bin").isOpen());
    EXPECT_FALSE(RawFile::openReadWrite("missing.bin").isOpen());
    // Neither open mode creates the file it fails to find.
    EXPECT_FALSE(common::fileExists("missing.bin"));
}

TEST(RawFile, MoveTransfersOwnership) {
    tests::TempFolder folder;
    RawFile first = RawFile::create("c.bin");
    RawFile second = std::move(first);
    EXPECT_FALSE(first.isOpen());  // NOLINT(bugprone-use-after-move): checking the moved-from state
    EXPECT_TRUE(second.isOpen());
}

TEST(Files, ExistsDeleteCopyAndDirectories) {
    tests::TempFolder folder;
    // The length of 10 keeps the NUL and the bytes after it, so the copy must be byte-exact, CR LF
    // and NUL included.
    tests::writeFileBytes("src.txt", std::string("line\r\n\0bin", 10));
    EXPECT_TRUE(common::fileExists("src.txt"));
    EXPECT_TRUE(common::copyFile("src.txt", "dst.txt"));
    EXPECT_EQ(tests::readFileBytes("dst.txt"), std::string("line\r\n\0bin", 10));
    EXPECT_FALSE(common::copyFile("none.txt", "dst2.txt"));
    // A copy from a missing source leaves no empty target behind.
    EXPECT_FALSE(common::fileExists("dst2.txt"));

    EXPECT_TRUE(common::makeDirectory("L100"));
    EXPECT_FALSE(common::makeDirectory("L100"));  // already there
    EXPECT_TRUE(common::directoryExists("L100"));
    // `fileExists` is false for a folder, so it tests for a regular file, not just for any entry.
    EXPECT_FALSE(common::fileExists("L100"));  // a folder is not a file

    EXPECT_TRUE(common::deleteFile("src.txt"));
    EXPECT_FALSE(common::deleteFile("src.txt"));
}

TEST(Paths, JoinFolderAndName) {
    // `joinPath` adds one "/" only when the folder lacks it, and an empty folder gives the bare
    // name.
    EXPECT_EQ(common::joinPath("out", "L100"), "out/L100");
    EXPECT_EQ(common::joinPath("out/", "L100"), "out/L100");
    EXPECT_EQ(common::joinPath("", "L100"), "L100");
    EXPECT_EQ(common::folderOf("data/q*.dat"), "data");
    EXPECT_EQ(common::folderOf("q*.dat"), "");
    // The root folder keeps its "/" instead of becoming empty.
    EXPECT_EQ(common::folderOf("/q.dat"), "/");
    EXPECT_EQ(common::nameOf("data/sub/q*.dat"), "q*.dat");
}

// The cut that the name rules make: at the first "." after the last "/".
TEST(Paths, FirstDotOfTheNamePartOnly) {
    // Dots in folder names are skipped. A trailing "/" leaves an empty name part and so no dot.
    // ".hidden" cuts at 0, leaving an empty part before the dot.
    const struct {
        const char* path;
        const char* beforeDot;  // nullptr: the name part holds no "."
    } cases[] = {
        {"../dir.x/name.ext", "../dir.x/name"},
        {"survey.2024/line3.a.mod", "survey.2024/line3"},
        {"./name", nullptr},
        {"dir.x/", nullptr},
        {"name.ext", "name"},  // plain names: the first "." as before
        {"name", nullptr},
        {".hidden", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        const std::string_view path = test.path;
        const std::size_t dot = common::firstDotOfName(path);
        if (test.beforeDot == nullptr) {
            EXPECT_EQ(dot, std::string_view::npos);
        } else {
            EXPECT_EQ(path.substr(0, dot), test.beforeDot);
            EXPECT_EQ(path.substr(dot, 1), ".");
        }
    }
}

TEST(Wildcards, StarAndQuestionMark) {
    EXPECT_TRUE(common::matchWildcard("*.dat", "line1.dat"));
    // A lone "*" also matches the empty name.
    EXPECT_TRUE(common::matchWildcard("*", ""));
    // "?" takes "i", the first "*" takes "12", and "d*t" matches "dat" with "*" taking "a".
    EXPECT_TRUE(common::matchWildcard("l?ne*.d*t", "line12.dat"));
    EXPECT_TRUE(common::matchWildcard("a*b*c", "aXbYbZc"));
    EXPECT_FALSE(common::matchWildcard("*.dat", "line1.da"));
    EXPECT_FALSE(common::matchWildcard("?", ""));
    EXPECT_FALSE(common::matchWildcard("abc", "ABC"));  // names are case-sensitive here
    // A hostile pattern finishes quickly (no exponential backtracking).
    EXPECT_FALSE(common::matchWildcard("*a*a*a*a*a*a*a*a*b", std::string(200, 'a')));
}

TEST(Wildcards, FindFilesReturnsSortedBareNamesOfRegularFilesAndSetsTheRestApart) {
    tests::TempFolder folder;
    common::makeDirectory("data");
    // "c.txt" fails the pattern, and "top.dat" lies outside "data".
    for (const char* name : {"data/b.dat", "data/a.dat", "data/c.txt", "top.dat"}) tests::writeFileBytes(name, "x");
    common::makeDirectory("data/d.dat");
    ASSERT_EQ(::mkfifo("data/e.dat", 0600), 0);  // reading it would block forever
    const common::FileSearch inData = common::findFiles("data/*.dat");
    EXPECT_EQ(inData.files, (std::vector<std::string>{"a.dat", "b.dat"}));
    // The folder "d.dat" and the FIFO "e.dat" match the pattern but are listed apart from the
    // files, also sorted.
    EXPECT_EQ(inData.notRegular, (std::vector<std::string>{"d.dat", "e.dat"}));
    // A pattern without a folder searches only the working folder.
    EXPECT_EQ(common::findFiles("*.dat").files, (std::vector<std::string>{"top.dat"}));
    EXPECT_TRUE(common::findFiles("nowhere/*.dat").files.empty());
}

TEST(Files, CopyOntoItselfKeepsTheFileAndAFailedCopyLeavesNoPartialTarget) {
    tests::TempFolder folder;
    common::makeDirectory("line");
    tests::writeFileBytes("line/chan.txt", "channels\n");
    ASSERT_EQ(::link("line/chan.txt", "hard.txt"), 0);
    // Copying a file onto itself, directly, through ".." or through a hard link, succeeds and
    // keeps its contents.
    for (const char* spelling : {"line/chan.txt", "./line/../line/chan.txt", "hard.txt"}) {
        EXPECT_TRUE(common::copyFile(spelling, "line/chan.txt")) << spelling;
        EXPECT_EQ(tests::readFileBytes("line/chan.txt"), "channels\n") << spelling;
    }
    // A target folder that does not exist: nothing is created anywhere.
    EXPECT_FALSE(common::copyFile("hard.txt", "missing/chan.txt"));
    // The working folder still holds only "line" and "hard.txt", so no "missing" folder was made;
    // "line" still holds only "chan.txt".
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("line"), std::filesystem::directory_iterator()), 1);
}

TEST(RawFile, CreateNewReplacesAPlantedLinkInsteadOfWritingThroughIt) {
    tests::TempFolder folder;
    tests::writeFileBytes("victim.txt", "keep");
    // A symbolic link takes the temporary name and points at another file.
    ASSERT_EQ(::symlink("victim.txt", "~mincds.tmp"), 0);
    {
        RawFile file = RawFile::createNew("~mincds.tmp");
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.write("new", 3), 3);
    }
    EXPECT_EQ(tests::readFileBytes("victim.txt"), "keep");
    // `createNew` replaced the link with a regular file instead of writing through it into
    // "victim.txt".
    EXPECT_FALSE(std::filesystem::is_symlink("~mincds.tmp"));
    EXPECT_EQ(tests::readFileBytes("~mincds.tmp"), "new");
}

}  // namespace
