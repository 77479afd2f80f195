// vosklar in a folder that another run holds: it stops before its files,
// with one line naming the folder, and leaves the other run's temporary
// files alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/folder_holder.hpp"
#include "support/temp_folder.hpp"
#include "vosklar/result_files.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = PROGRAM_DIR "/vosklar/vosklar";

// Keys are paths as the recursive walk gives them, such as ./Station_100/output.out, so two
// snapshots match only if every regular file under the folder, nested ones included, has the same
// name and bytes.
std::map<std::string, std::string> filesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().string()] = tests::readFileBytes(entry.path());
    }
    return files;
}

TEST(VosklarFolderInUse, ARunInAFolderHeldByAnotherStopsAndTouchesNothing) {
    tests::TempFolder folder;
    tests::writeFileBytes("line5.lst", "100\n110\n");
    vosklar_tests::writeStation("100", "output.out", vosklar_tests::grendlResult({{"100.0", "10.0"}, {"1000.0", ""}}));
    vosklar_tests::writeStation("110", "output.out", vosklar_tests::grendlResult({{"20.0", "10.0"}, {"200.0", ""}}));
    tests::writeFileBytes("tmpdat.tmp", "the other run's points");
    tests::writeFileBytes("tmpmod.tmp", "the other run's layers");
    // Taken before the folder is held, so the comparison at the end covers only what vosklar
    // itself might change.
    const std::map<std::string, std::string> before = filesOf(".");
    tests::FolderHolder otherRun(".");
    ASSERT_TRUE(otherRun.holds());

    const tests::ProcessResult run = tests::runProcess(kProgram, {"grendl", "line5.lst", "line5.xyz"});
    EXPECT_EQ(run.exitStatus, 1);
    // The message names the current folder, which the temporary folder made the working one.
    EXPECT_EQ(run.standardError, "vosklar: the working folder '" + fs::current_path().string() +
                                     "' is in use by another run of this suite; try again when it ends\n");
    // The stop comes after the banner and the first processing line, before any station is read.
    EXPECT_EQ(run.standardOutput,
              " This program reads GRENDL model data files\n and converts then to a standard xyz data file. \n\n"
              "  Command line usage : \n    vosklar [airbeo|grendl] listfile outfile {maxdepth}\n\n"
              "  Processing data file\n");
    EXPECT_EQ(filesOf("."), before);
}

}  // namespace
