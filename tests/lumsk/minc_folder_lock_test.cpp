// A gridding call uses the working folder's fixed names ("minc.log", the
// "~minc" files) only while it holds the folder: a folder held by another
// process refuses the call before it creates anything, and a folder held by
// the calling program itself lets the call go ahead.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/folder_lock.hpp"
#include "lumsk/minc.hpp"
#include "lumsk/status.hpp"
#include "support/folder_holder.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// z = x + y on every node of 11 x 11 unit cells.
void writePoints(const std::string& name) {
    std::vector<float> records;
    for (int j = 0; j <= 10; ++j) {
        for (int i = 0; i <= 10; ++i) records.insert(records.end(), {float(i), float(j), float(i + j)});
    }
    std::string bytes(records.size() * sizeof(float), '\0');
    std::memcpy(bytes.data(), records.data(), bytes.size());
    tests::writeFileBytes(name, bytes);
}

std::set<std::string> folderContents() {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
    return names;
}

TEST(MincFolderLock, AFolderHeldByAnotherRunRefusesTheCallAndOneHeldByTheCallerDoesNot) {
    enum class Holder { anotherProcess, theCaller };
    for (const Holder holder : {Holder::anotherProcess, Holder::theCaller}) {
        SCOPED_TRACE(holder == Holder::anotherProcess ? "another process" : "the caller");
        tests::TempFolder folder;
        writePoints("pts.dat");
        std::optional<tests::FolderHolder> otherRun;
        std::optional<common::FolderLock> callerHold;
        if (holder == Holder::anotherProcess) {
            otherRun.emplace(".");
            ASSERT_TRUE(otherRun->holds());
        } else {
            callerHold.emplace(common::kWorkingFolder);
        }

        lumsk::MincRequest call{.OUTGRD = "out.grd", .DX = 1.0f, .DY = 1.0f, .NCOL = 11, .NROW = 11, .RADIUS = 3.0f,
                                .DATFIL = std::string("pts.dat\0", 8), .DNULL = -1.0E32f};
        lumsk::Gridder(lumsk::LibraryBuild::wideOutline).MINC(call);

        if (holder == Holder::anotherProcess) {
            EXPECT_EQ(call.ISTAT, lumsk::kStatusFolderInUse);
            EXPECT_EQ(folderContents(), std::set<std::string>{"pts.dat"});  // no log, no "~minc" file, no grid
        } else {
            EXPECT_EQ(call.ISTAT, lumsk::kStatusGood);
            EXPECT_EQ(folderContents(), (std::set<std::string>{"minc.log", "out.grd", "pts.dat"}));
            EXPECT_TRUE(tests::folderLocked("."));  // the call's end leaves the caller's hold
        }
    }
}

}  // namespace
