// An interrupting signal removes the armed files of every live registration,
// and only those, and still ends the process by that signal; the handlers go
// back to the caller's when the last registration ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "common/interrupt_cleanup.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

void callersHandler(int) {}

TEST(RemoveOnInterrupt, EachInterruptingSignalRemovesTheArmedFilesAndEndsTheProcess) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signalNumber);
        tests::TempFolder folder;
        for (const char* name : {"outer.tmp", "inner.tmp", "kept.tmp", "handed-over.tmp"}) {
            tests::writeFileBytes(name, "x");
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A program's file, and nested inside it a library call's; one
            // registration never armed, one handed over before the signal.
            common::RemoveOnInterrupt outer("outer.tmp");
            outer.arm();
            common::RemoveOnInterrupt kept("kept.tmp");
            common::RemoveOnInterrupt handedOver("handed-over.tmp");
            handedOver.arm();
            handedOver.disarm();
            common::RemoveOnInterrupt inner("inner.tmp");
            inner.arm();
            ::raise(signalNumber);
            _exit(0);
        }
        int waitStatus = 0;
        ASSERT_EQ(waitpid(child, &waitStatus, 0), child);
        ASSERT_TRUE(WIFSIGNALED(waitStatus));
        EXPECT_EQ(WTERMSIG(waitStatus), signalNumber);
        EXPECT_FALSE(fs::exists("outer.tmp"));
        EXPECT_FALSE(fs::exists("inner.tmp"));
        EXPECT_TRUE(fs::exists("kept.tmp"));
        EXPECT_TRUE(fs::exists("handed-over.tmp"));
    }
}

TEST(RemoveOnInterrupt, TheCallersHandlersComeBackWithTheLastRegistration) {
    auto* const previousHup = std::signal(SIGHUP, callersHandler);
    auto* const previousQuit = std::signal(SIGQUIT, SIG_IGN);
    {
        common::RemoveOnInterrupt outer("a.tmp");
        {
            common::RemoveOnInterrupt inner("b.tmp");
        }
        // Still installed while the outer registration lives.
        struct sigaction current {};
        ASSERT_EQ(::sigaction(SIGHUP, nullptr, &current), 0);
        EXPECT_NE(current.sa_handler, &callersHandler);
    }
    EXPECT_EQ(std::signal(SIGHUP, previousHup), &callersHandler);
    EXPECT_EQ(std::signal(SIGQUIT, previousQuit), SIG_IGN);
}

}  // namespace
