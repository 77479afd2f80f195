// tarnby interrupted in the middle of its gridding: the grid call itself
// raises the signal, so that the run is in that step, deterministically.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"
#include "tarnby/brevan.hpp"

namespace {

// Runs tarnby on `arguments` in a child process, its console text dropped,
// with the grids made by `minc`; the child's wait status.
int runInChild(std::vector<std::string> arguments, const tarnby::MincCall& minc) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        arguments.insert(arguments.begin(), "tarnby");
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        try {
            ::_exit(tarnby::brevan(static_cast<int>(arguments.size()), argv.data(), minc));
        } catch (...) {
            ::_exit(2);
        }
    }
    int waitStatus = 0;
    ::waitpid(child, &waitStatus, 0);
    return waitStatus;
}

TEST(TarnbyInterruption, TheFinishedXyzDataFileIsWholeAndThePointDataFileGone) {
    tests::TempFolder folder;
    tests::writeFileBytes("m_con.mod", tests::readFileBytes(TEST_DATA_DIR "/tarnby/ubc4y350_con.mod"));

    const int interrupted =
        runInChild({"m_con.mod", "cut.xyz"}, [](lumsk::MincRequest&) { ::raise(SIGINT); });
    ASSERT_TRUE(WIFSIGNALED(interrupted));
    EXPECT_EQ(WTERMSIG(interrupted), SIGINT);
    EXPECT_FALSE(std::filesystem::exists("tmpdat.tmp"));

    const int completed = runInChild({"m_con.mod", "whole.xyz"}, [](lumsk::MincRequest&) {});
    ASSERT_TRUE(WIFEXITED(completed));
    EXPECT_EQ(WEXITSTATUS(completed), 0);
    EXPECT_TRUE(std::filesystem::exists("tmpdat.tmp"));  // kept after a normal end
    const std::string whole = tests::readFileBytes("whole.xyz");
    EXPECT_EQ(whole.substr(0, 38), "Dist,East,North,Depth,Con,Res,LogRes\n ");
    const std::string cut = tests::readFileBytes("cut.xyz");
    EXPECT_EQ(cut.size(), whole.size());
    EXPECT_TRUE(cut == whole);
}

}  // namespace
