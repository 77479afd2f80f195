/*
 * Checks that an output path is refused when it names one of the inputs, whatever its spelling,
 * and that the fixed temporary names of the working folder are refused unless the output is of
 * kind temporary. `outputClash` reports the clash as text naming both paths, and
 * `requireDistinctOutput` throws `RunStop` for the same cases. Each test runs in its own
 * `TempFolder`, so relative paths resolve there. The last test covers `escapeControlBytes`.
 */
#include "common/output_guard.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/diagnostic.hpp"
#include "common/platform.hpp"
#include "common/run_stop.hpp"
#include "support/temp_folder.hpp"

namespace {

TEST(OutputGuard, AnOutputThatIsAnInputUnderAnySpellingIsRefused) {
    tests::TempFolder folder;
    common::makeDirectory("data");
    tests::writeFileBytes("data/m.con", "model");
    // The hard link and the symbolic link both reach the input's file under names whose text
    // differs from the input path, so the guard must compare the files, not the strings.
    ASSERT_EQ(::link("data/m.con", "hard.con"), 0);
    ASSERT_EQ(::symlink("data/m.con", "soft.con"), 0);
    const std::vector<std::string> inputs{"other.txt", "data/m.con"};
    for (const char* output : {"data/m.con", "./data/m.con", "data/../data/m.con", "hard.con", "soft.con"}) {
        const std::string clash = common::outputClash(output, inputs);
        // The clash text quotes the output as it was spelled and also the input it clashes with.
        EXPECT_NE(clash.find(output), std::string::npos) << output;
        EXPECT_NE(clash.find("data/m.con"), std::string::npos) << output;
        EXPECT_THROW(common::requireDistinctOutput(output, inputs), common::RunStop) << output;
    }
    // Refusing the output touched nothing, so the input keeps its bytes.
    EXPECT_EQ(tests::readFileBytes("data/m.con"), "model");
    // A new file, or a different existing one, may be written.
    tests::writeFileBytes("other.xyz", "old");
    EXPECT_EQ(common::outputClash("new.xyz", inputs), "");
    // An existing file is not a clash by itself; only being one of the inputs is.
    EXPECT_EQ(common::outputClash("other.xyz", inputs), "");
}

TEST(OutputGuard, FixedTemporaryNamesOfTheWorkingFolderAreTakenOnlyByTheSuite) {
    tests::TempFolder folder;
    common::makeDirectory("sub");
    // With the folder's own name, "../here/tmpdat.tmp" leads back into the working folder and must
    // still count as a fixed name.
    const std::string here = std::filesystem::current_path().filename().string();
    struct Case {
        std::string output;
        bool fixed;
    };
    // A fixed name counts only directly in the working folder and only as the whole name: a
    // subfolder, a near name or an added suffix is free.
    for (const Case& c : std::vector<Case>{{"tmpdat.tmp", true},
                                           {"tmpmod.tmp", true},
                                           {"~mincds.tmp", true},
                                           {"./~mincrt.tmp", true},
                                           {"minc.log", true},
                                           {"../" + here + "/tmpdat.tmp", true},
                                           {"sub/tmpdat.tmp", false},
                                           {"~minc.tmp", false},
                                           {"tmpdat.tmp.xyz", false}}) {
        EXPECT_EQ(common::isFixedTemporaryName(c.output), c.fixed) << c.output;
        // With no inputs, a fixed name is the only possible clash.
        EXPECT_EQ(common::outputClash(c.output, {}).empty(), !c.fixed) << c.output;
        // The temporary kind lets the suite's own temporary files take the fixed names.
        EXPECT_EQ(common::outputClash(c.output, {}, common::OutputKind::temporary), "") << c.output;
    }
}

TEST(Diagnostic, ControlBytesAreEscaped) {
    // Tab, CR and LF become two-character escapes, and 0x01 and 0x7f become \x escapes. A
    // backslash and bytes at or above 0x80 pass through unchanged. The literal is split after \x7f
    // so that "e" is not read as a further hex digit.
    EXPECT_EQ(common::escapeControlBytes(std::string("a\tb\rc\nd\x01\x7f" "e\\f\xc3\xa9", 14)),
              "a\\tb\\rc\\nd\\x01\\x7fe\\f\xc3\xa9");
}

}  // namespace
