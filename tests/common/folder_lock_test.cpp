// The lock on a folder: another process's run refuses this one at once, a
// nested holder in one process goes ahead, and the lock ends with its holder
// however the holder ends.
#include "common/folder_lock.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "support/folder_holder.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

TEST(FolderLock, AFolderHeldByAnotherProcessIsRefusedUntilItsHolderEnds) {
    struct Case {
        const char* what;
        int signal;  // 0: the holder lets go and exits
    };
    for (const Case& c : {Case{"holder exits", 0}, Case{"holder killed", SIGKILL}}) {
        SCOPED_TRACE(c.what);
        tests::TempFolder folder;
        fs::create_directory("taken");
        fs::create_directory("other");
        tests::FolderHolder holder("taken");
        ASSERT_TRUE(holder.holds());
        EXPECT_TRUE(common::FolderLock("taken").heldElsewhere());
        EXPECT_TRUE(fs::is_empty("taken"));  // the lock leaves no file
        {
            // A run in another folder is not held up.
            const common::FolderLock other("other");
            EXPECT_FALSE(other.heldElsewhere());
            EXPECT_TRUE(tests::folderLocked("other"));
        }
        EXPECT_FALSE(tests::folderLocked("other"));

        holder.end(c.signal);
        const common::FolderLock after("taken");
        EXPECT_FALSE(after.heldElsewhere());
        EXPECT_TRUE(tests::folderLocked("taken"));
    }
}

TEST(FolderLock, NestedHoldersInOneProcessShareTheLockUntilTheLastEnds) {
    tests::TempFolder folder;
    std::optional<common::FolderLock> outer(std::in_place, ".");
    ASSERT_FALSE(outer->heldElsewhere());
    {
        // The same folder under another spelling is the same lock.
        const common::FolderLock inner(folder.path().string());
        EXPECT_FALSE(inner.heldElsewhere());
    }
    EXPECT_TRUE(tests::folderLocked("."));
    outer.reset();
    EXPECT_FALSE(tests::folderLocked("."));
}

}  // namespace
