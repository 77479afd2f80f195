// Every gridding status has a meaning for the user, and the page of statuses
// for the programs' users gives each in the same words.
#include "lumsk/status.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/temp_folder.hpp"

namespace {

const std::string kSourceRoot = std::string(TEST_DATA_DIR) + "/../..";

TEST(StatusMeaningTest, EveryStatusConstantHasAMeaning) {
    // Every constant given a number in the header, whenever it was added.
    const std::string header = tests::readFileBytes(kSourceRoot + "/lumsk/include/lumsk/status.hpp");
    const std::regex constant(R"(std::int32_t (kStatus\w+) = (-?\d+);)");
    int constants = 0;
    for (auto match = std::sregex_iterator(header.begin(), header.end(), constant); match != std::sregex_iterator();
         ++match) {
        ++constants;
        EXPECT_FALSE(lumsk::statusMeaning(std::stoi((*match)[2])).empty()) << (*match)[1];
    }
    EXPECT_GE(constants, 20);
    // A value the library never returns is shown as its number alone.
    EXPECT_EQ(lumsk::describeStatus(-1012), "-1012");
}

TEST(StatusMeaningTest, TheStatusPageGivesEveryMeaning) {
    const std::string page = tests::readFileBytes(kSourceRoot + "/docs/gridding-status.md");
    for (const lumsk::StatusMeaning& entry : lumsk::kStatusMeanings) {
        const std::string row = "| " + std::to_string(entry.status) + " | " + std::string(entry.meaning) + " |";
        EXPECT_NE(page.find(row), std::string::npos) << row;
    }
}

}  // namespace
