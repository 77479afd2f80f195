// Every gridding status has a meaning for the user, and the page of statuses
// for the programs' users gives each in the same words.
#include "lumsk/status.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.hpp"

namespace {

const std::string kSourceRoot = std::string(TEST_DATA_DIR) + "/../..";

TEST(StatusMeaningTest, EveryStatusConstantHasAMeaning) {
    // Every constant given a number in the header, whenever it was added.
    const std::string header = tests::readFileBytes(kSourceRoot + "/lumsk/include/lumsk/status.hpp");
    // Scanned by hand: GCC 12 warns inside std::regex under the sanitizers.
    // Constants that name another constant (the ends of a range) are skipped.
    const std::string kDeclaration = "std::int32_t ";
    int constants = 0;
    for (std::size_t at = header.find(kDeclaration + "kStatus"); at != std::string::npos;
         at = header.find(kDeclaration + "kStatus", at + 1)) {
        const std::size_t nameStart = at + kDeclaration.size();
        const std::size_t equals = header.find(" = ", nameStart);
        const std::size_t end = header.find(';', nameStart);
        ASSERT_TRUE(equals != std::string::npos && end != std::string::npos && equals < end);
        const std::string name = header.substr(nameStart, equals - nameStart);
        const std::string value = header.substr(equals + 3, end - equals - 3);
        if (value.find_first_not_of("-0123456789") != std::string::npos) continue;
        ++constants;
        EXPECT_FALSE(lumsk::statusMeaning(std::stoi(value)).empty()) << name;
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
