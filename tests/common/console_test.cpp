// The console at a terminal: every line is on the screen as soon as it is
// written, so that a run in progress shows how far it has come.
#include "common/console.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/console_outlet.hpp"

namespace {

TEST(ConsoleTest, AtATerminalEachLineIsShownBeforeTheNextIsWritten) {
    tests::ConsoleOutlet terminal(tests::ConsoleOutlet::Kind::terminal);
    ASSERT_NE(terminal.stream(), nullptr);
    char name[] = "tarnby";
    char* argv[] = {name, nullptr};
    common::Console console(1, argv, terminal.stream());

    struct Step {
        std::function<void()> write;
        std::string shown;
    };
    const std::vector<Step> steps{
        {[&] { console.listLine(" Processing data file"); }, "  Processing data file\n"},
        // An integer item takes 12 columns: 5 blanks before 7 digits.
        {[&] { console.listLine(" Processed: ", 2511000); }, "  Processed: " + std::string(5, ' ') + "2511000\n"},
        {[&] { console.blankLine(); }, "\n"},
        {[&] { console.line(" Gridding resistivity"); }, " Gridding resistivity\n"},
    };
    for (const Step& step : steps) {
        step.write();
        EXPECT_EQ(terminal.arrived(), step.shown);
    }
}

}  // namespace
