// vosklar interrupted in the middle of its gridding: the grid call itself
// raises the signal, so that the run is in that step, deterministically.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_folder.hpp"
#include "vosklar/brevan.hpp"
#include "vosklar/result_files.hpp"

namespace {

// Grid calls that make nothing; `mincCalled` runs in place of each MINC.
class SilentGridCalls final : public vosklar::GridCalls {
public:
    explicit SilentGridCalls(std::function<void()> mincCalled) : mincCalled_(std::move(mincCalled)) {}
    bool GEOOUT(const std::string&, std::vector<float>&, std::int32_t, std::int32_t, const std::vector<float>&, float,
                float, float, float, lumsk::ValueTransform, std::int32_t, float, float&, float&) override {
        return true;
    }
    void MINC(lumsk::MincRequest&) override { mincCalled_(); }
    bool GEOFLIP(const std::string&, const std::string&) override { return true; }

private:
    std::function<void()> mincCalled_;
};

// Runs vosklar on line5.lst in a child process, its console text dropped; the
// child's wait status.
int runInChild(const std::string& xyzName, const std::function<void()>& mincCalled) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        const rlimit noCore{0, 0};  // SIGQUIT would leave a core
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::string arguments[] = {"vosklar", "grendl", "line5.lst", xyzName};
        char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(), nullptr};
        try {
            common::Console console(4, argv);
            SilentGridCalls grids(mincCalled);
            ::_exit(vosklar::brevan(console, grids));
        } catch (...) {
            ::_exit(2);
        }
    }
    int waitStatus = 0;
    ::waitpid(child, &waitStatus, 0);
    return waitStatus;
}

TEST(VosklarInterruption, EachInterruptingSignalRemovesTheTemporaryFilesAndKeepsTheXyzDataFile) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signalNumber);
        tests::TempFolder folder;
        tests::writeFileBytes("line5.lst", "100\n110\n");
        vosklar_tests::writeStation("100", "output.out",
                                    vosklar_tests::grendlResult({{"100.0", "10.0"}, {"1000.0", ""}}));
        vosklar_tests::writeStation("110", "output.out",
                                    vosklar_tests::grendlResult({{"20.0", "10.0"}, {"200.0", ""}}));

        const int interrupted = runInChild("cut.xyz", [signalNumber] { ::raise(signalNumber); });
        ASSERT_TRUE(WIFSIGNALED(interrupted));
        EXPECT_EQ(WTERMSIG(interrupted), signalNumber);
        EXPECT_FALSE(std::filesystem::exists("tmpdat.tmp"));
        EXPECT_FALSE(std::filesystem::exists("tmpmod.tmp"));

        const int completed = runInChild("whole.xyz", [] {});
        ASSERT_TRUE(WIFEXITED(completed));
        EXPECT_EQ(WEXITSTATUS(completed), 0);
        const std::string whole = tests::readFileBytes("whole.xyz");
        EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 1 + 2 * 6);  // the header, 6 rows per station
        EXPECT_EQ(tests::readFileBytes("cut.xyz"), whole);
    }
}

}  // namespace
