// The five programs started as schedulers, daemons and shells start them:
// with a file size limit, or with standard input, output and error closed.
// Neither may end a run without a word or send console text into a file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "haverel/sample_lines.hpp"
#include "malformed/outcome_checks.hpp"
#include "support/temp_folder.hpp"
#include "vosklar/result_files.hpp"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    std::string program;
    std::function<void()> prepare;  // writes the inputs into the working folder
    std::vector<std::string> arguments;
};

void copyData(const std::string& from, const std::string& to) {
    tests::writeFileBytes(to, tests::readFileBytes(TEST_DATA_DIR "/" + from));
}

void writeTwoGrendlStations() {
    tests::writeFileBytes("line5.lst", "100\n110\n");
    vosklar_tests::writeStation("100", "output.out", vosklar_tests::grendlResult({{"100.0", "10.0"}, {"1000.0", ""}}));
    vosklar_tests::writeStation("110", "output.out", vosklar_tests::grendlResult({{"20.0", "10.0"}, {"200.0", ""}}));
}

// Twenty soundings 10 m apart, a 1 m layer over one of 4000 m: a few rows
// and points, and grids of half a megabyte.
void writeDeepModel() {
    std::string model = " Number of layers: 3\n Layer thicknesses: 1.0 4000.0\n Number of soundings: 20\n"
                        " Sounding x- & y-coordinates,  Conductivities (S/m) ...\n";
    for (int sounding = 0; sounding < 20; ++sounding) model += std::to_string(10 * sounding) + " 0 0.01 0.02 0.05\n";
    tests::writeFileBytes("deep_con.con", model);
}

// Enough survey files with long names that haverel's console text passes
// the 64 KiB that its console gathers before writing.
void writeManySurveyFiles() {
    const std::string survey =
        "* Questem survey\r\n1 0 1 0\r\nsecond header line\r\n" + haverel_tests::fullLine({}) + "\r\n";
    for (int file = 100; file < 400; ++file) {
        tests::writeFileBytes("L" + std::string(200, 'x') + std::to_string(file) + ".dat", survey);
    }
    tests::writeFileBytes("chan.txt", "channel times\n");
}

// Every file under the working folder with its bytes.
std::map<std::string, std::string> folderContents() {
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(".")) {
        if (entry.is_regular_file()) contents[entry.path().string()] = tests::readFileBytes(entry.path().string());
    }
    return contents;
}

std::string programPath(const std::string& program) { return PROGRAM_DIR "/" + program + "/" + program; }

TEST(StartConditions, ClosedStandardDescriptorsTakeNoFileOfTheRun) {
    const std::vector<ProgramRun> runs{
        {"tarnby", [] { copyData("tarnby/ubc4y350_con.mod", "ubc4y350_con.mod"); }, {"ubc4y350_con.mod", "line.xyz"}},
        {"vosklar", writeTwoGrendlStations, {"grendl", "line5.lst", "line5.xyz"}},
        {"pellack",
         [] {
             copyData("pellack/ubc4y350.obs", "a.obs");
             copyData("pellack/ubc4y350.prd", "a.prd");
         },
         {"a.obs", "a.prd", "a.xyz"}},
        {"draymoor", [] { copyData("draymoor/two_lines.cdi", "a.cdi"); }, {"a.cdi", "survey.xyz"}},
        {"haverel", writeManySurveyFiles, {"L*.dat", "out", "survey.txt", "chan.txt"}},
    };
    for (const ProgramRun& run : runs) {
        SCOPED_TRACE(run.program);
        std::map<std::string, std::string> normal;
        {
            tests::TempFolder folder;
            run.prepare();
            ASSERT_EQ(tests::runProcess(programPath(run.program), run.arguments).exitStatus, 0);
            normal = folderContents();
        }
        tests::TempFolder folder;
        run.prepare();
        tests::ChildStart start;
        start.closedDescriptors = {0, 1, 2};
        const tests::ProcessResult closed = tests::runProcess(programPath(run.program), run.arguments, {}, start);
        EXPECT_EQ(closed.exitStatus, 0);
        const std::map<std::string, std::string> written = folderContents();
        EXPECT_EQ(written.size(), normal.size());
        for (const auto& [name, bytes] : normal) EXPECT_TRUE(written.count(name) && written.at(name) == bytes) << name;
    }
}

TEST(StartConditions, AFileSizeLimitEndsTheRunWithAMessageAndNoTemporaryFile) {
    struct LimitedRun {
        ProgramRun run;
        std::uint64_t limit;  // bytes: below the size of some file the run writes
    };
    const std::vector<LimitedRun> runs{
        // The xyz data file and the point data file fit, the library's files do not.
        {{"tarnby", writeDeepModel, {"deep_con.con", "deep.xyz"}}, 64 * 1024},
        {{"vosklar", writeTwoGrendlStations, {"grendl", "line5.lst", "line5.xyz"}}, 512},
        {{"draymoor", [] { copyData("draymoor/two_lines.cdi", "a.cdi"); }, {"a.cdi", "survey.xyz"}}, 200},
    };
    for (const LimitedRun& limited : runs) {
        SCOPED_TRACE(limited.run.program);
        tests::TempFolder folder;
        limited.run.prepare();
        tests::ChildStart start;
        start.fileSizeLimit = limited.limit;
        const tests::ProcessResult run =
            tests::runProcess(programPath(limited.run.program), limited.run.arguments, {}, start);
        EXPECT_EQ(run.terminatingSignal, 0);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.standardError, "");
        EXPECT_EQ(malformed::checkNoTemporaryFiles(limited.run.program), malformed::Faults{});
    }
}

}  // namespace
