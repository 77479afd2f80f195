// A replacing file takes its name whole on commit, with the permissions of a
// plain create, and otherwise (destroyed uncommitted, or interrupted) leaves
// the name and its folder as they were; a name that is no regular file or
// link is never opened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/replacing_file.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
// These contents differ from "earlier" and from the target's text, so each readback shows which
// file was read.
const std::string kContents = "the new contents";

// Comparing the set before and after shows whether any temporary entry was left in the folder.
std::set<std::string> folderEntries() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
}

// A failed fatal assertion returns only from this helper; the calling test still ends up failed.
void writeContents(common::ReplacingFile& file) {
    ASSERT_TRUE(file.isOpen());
    ASSERT_EQ(file.file().write(kContents.data(), static_cast<std::int64_t>(kContents.size())),
              static_cast<std::int64_t>(kContents.size()));
}

// What may have the name before: nothing, a file, or a link to another file.
struct Earlier {
    const char* what;
    void (*make)();
};
// The link points at "target", which each test writes first so that the link resolves.
const Earlier kReplaceable[] = {
    {"nothing", [] {}},
    {"a file", [] { tests::writeFileBytes("name", "earlier"); }},
    {"a symbolic link", [] { fs::create_symlink("target", "name"); }},
};

TEST(ReplacingFile, CommitPutsTheWholeFileUnderTheNameAndReplacesALinkItself) {
    // With umask 027 a plain create of mode 0666 gives 0640, which the permission check expects.
    const mode_t previousMask = ::umask(027);
    for (const Earlier& earlier : kReplaceable) {
        SCOPED_TRACE(earlier.what);
        tests::TempFolder folder;
        tests::writeFileBytes("target", "the link's own file");
        earlier.make();
        const std::string before = tests::readFileBytes("name");
        std::set<std::string> entries = folderEntries();
        {
            common::ReplacingFile file("name");
            writeContents(file);
            // Until commit, "name" still shows what it held before: the earlier file, the link's
            // target or nothing.
            EXPECT_EQ(tests::readFileBytes("name"), before);  // nothing under the name until committed
            EXPECT_TRUE(file.commit());
        }
        // `symlink_status` looks at the name itself, so a link under the name must have been
        // replaced, not followed.
        EXPECT_EQ(fs::symlink_status("name").type(), fs::file_type::regular);
        EXPECT_EQ(tests::readFileBytes("name"), kContents);
        EXPECT_EQ(tests::readFileBytes("target"), "the link's own file");
        EXPECT_EQ(fs::status("name").permissions(), fs::perms(0640));
        entries.insert("name");
        // The only new entry is "name", which is already in the set when a file or link held it;
        // no temporary file remains.
        EXPECT_EQ(folderEntries(), entries);
    }
    ::umask(previousMask);
}

TEST(ReplacingFile, UncommittedOrInterruptedFileLeavesTheNameAsItWas) {
    for (const Earlier& earlier : kReplaceable) {
        for (const bool interrupted : {false, true}) {
            SCOPED_TRACE(std::string(earlier.what) + (interrupted ? ", interrupted" : ", dropped"));
            tests::TempFolder folder;
            tests::writeFileBytes("target", "the link's own file");
            earlier.make();
            const fs::file_type kind = fs::symlink_status("name").type();
            const std::string before = tests::readFileBytes("name");
            const std::set<std::string> entries = folderEntries();
            if (interrupted) {
                // In the child, SIGTERM ends the process with the uncommitted file still alive, so
                // its destructor never runs.
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    common::ReplacingFile file("name");
                    writeContents(file);
                    ::raise(SIGTERM);
                    ::_exit(0);
                }
                int waitStatus = 0;
                ASSERT_EQ(::waitpid(child, &waitStatus, 0), child);
                // The child must die by the signal; reaching `_exit` would mean the interruption
                // was not tested.
                ASSERT_TRUE(WIFSIGNALED(waitStatus));
                EXPECT_EQ(WTERMSIG(waitStatus), SIGTERM);
            } else {
                common::ReplacingFile file("name");
                writeContents(file);
            }
            // The kind of entry under the name is unchanged, so a link stays a link and an empty
            // name stays empty.
            EXPECT_EQ(fs::symlink_status("name").type(), kind);
            EXPECT_EQ(tests::readFileBytes("name"), before);
            EXPECT_EQ(tests::readFileBytes("target"), "the link's own file");
            EXPECT_EQ(folderEntries(), entries);
        }
    }
}

// A FIFO or a folder under the name is neither opened nor replaced, and `commit` then fails.
TEST(ReplacingFile, NameThatIsNoFileOrLinkIsNeverOpened) {
    const Earlier others[] = {
        {"a FIFO", [] { ASSERT_EQ(::mkfifo("name", 0600), 0); }},
        {"a folder", [] { fs::create_directory("name"); }},
    };
    for (const Earlier& other : others) {
        SCOPED_TRACE(other.what);
        tests::TempFolder folder;
        other.make();
        const std::set<std::string> entries = folderEntries();
        common::ReplacingFile file("name");
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(folderEntries(), entries);
    }
}

}  // namespace
