// Two tarnby runs in one folder: the run that holds the folder goes on with
// its own points alone, and the second stops at once with one line, having
// created nothing. The first run is kept in progress by its model file, a
// FIFO that the test has opened for writing and not yet finished.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "support/temp_folder.hpp"
#include "tarnby/tarnby_program.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kModel = "ubc4y350_con.mod";
using tarnby_tests::kBanner;
using tarnby_tests::kProgram;

// The regular files of a folder and their bytes.
std::map<std::string, std::string> filesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().filename()] = tests::readFileBytes(entry.path());
    }
    return files;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Starts tarnby without waiting for it; its console goes to /dev/null.
pid_t startTarnby(const std::string& model, const std::string& output) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        for (int descriptor : {0, 1, 2}) ::dup2(null, descriptor);
        ::execl(kProgram.c_str(), kProgram.c_str(), model.c_str(), output.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

bool writeAll(int descriptor, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

TEST(TarnbySharedFolder, TheSecondRunInAFolderStopsAndTheFirstGridsOnlyItsOwnPoints) {
    std::signal(SIGPIPE, SIG_IGN);
    const std::string model = tests::readFileBytes(TEST_DATA_DIR "/tarnby/" + kModel);
    ASSERT_FALSE(model.empty());
    std::map<std::string, std::string> solo;
    {
        tests::TempFolder folder;
        tests::writeFileBytes(kModel, model);
        ASSERT_EQ(tests::runProcess(kProgram, {kModel, "line.xyz"}).exitStatus, 0);
        solo = filesOf(".");
    }

    tests::TempFolder folder;
    ASSERT_EQ(::mkfifo(kModel.c_str(), 0600), 0);
    const pid_t first = startTarnby(kModel, "line.xyz");
    // The open returns once the first run has opened its model, which it does
    // only after taking the folder; it cannot end before the model does.
    const int modelWriter = ::open(kModel.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(modelWriter, 0);
    const std::size_t half = model.size() / 2;
    ASSERT_TRUE(writeAll(modelWriter, model.substr(0, half)));
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, WNOHANG), 0);

    tests::writeFileBytes("second_con.mod", model);
    const tests::ProcessResult second = tests::runProcess(kProgram, {"second_con.mod", "second.xyz"});
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_EQ(second.standardError, "tarnby: the working folder '" + fs::current_path().string() +
                                        "' is in use by another run of this suite; try again when it ends\n");
    EXPECT_EQ(second.standardOutput, kBanner + "  Processing data file\n");
    // Nothing of the second run's, and the first has not reached its point data yet.
    std::set<std::string> names = namesIn(".");
    names.erase("line.xyz");  // the first run's, made once it has opened its model
    EXPECT_EQ(names, (std::set<std::string>{kModel, "second_con.mod"}));
    ASSERT_EQ(::waitpid(first, &status, WNOHANG), 0);

    ASSERT_TRUE(writeAll(modelWriter, model.substr(half)));
    ::close(modelWriter);
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::map<std::string, std::string> shared = filesOf(".");
    shared.erase("second_con.mod");
    solo.erase(kModel);
    EXPECT_EQ(shared, solo);  // xyz, points, grids and log, byte for byte
}

}  // namespace
