// Line reading: line ends, lines longer than a read block, line numbers,
// rewinding, descriptors, missing files and read errors.
#include "common/line_reader.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/run_stop.hpp"
#include "support/temp_folder.hpp"

namespace {

// Gathers each line as an owned string until next returns false, which happens both at the end of
// the file and on a read failure; callers that care check failed() to tell the two apart.
std::vector<std::string> allLines(common::LineReader& reader) {
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) {
        lines.emplace_back(line);
    }
    return lines;
}

// Writes into the current folder, so every caller first makes a TempFolder. Expecting both an open
// reader and no failure means an empty result can only come from an empty file.
std::vector<std::string> linesOfFile(const std::string& bytes) {
    tests::writeFileBytes("lines.txt", bytes);
    common::LineReader reader("lines.txt");
    EXPECT_TRUE(reader.isOpen());
    std::vector<std::string> lines = allLines(reader);
    EXPECT_FALSE(reader.failed());
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, LineEnds) {
    tests::TempFolder folder;
    // LF and CR LF both end a line, and a last line without any line end is still returned.
    EXPECT_EQ(linesOfFile("a\nb\r\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(linesOfFile("a\n"), (Lines{"a"}));
    // Three line ends give three empty lines, with no fourth empty line after the last end.
    EXPECT_EQ(linesOfFile("\n\r\n\n"), (Lines{"", "", ""}));
    EXPECT_EQ(linesOfFile(""), Lines{});
    // A line end takes every CR just before its LF.
    EXPECT_EQ(linesOfFile("a\r\r\nb\r\r\r\nc\r\n"), (Lines{"a", "b", "c"}));
    // A CR as the very last byte is the remains of a CR LF.
    EXPECT_EQ(linesOfFile("\r"), (Lines{""}));
    EXPECT_EQ(linesOfFile("last\r"), (Lines{"last"}));
    // Binary bytes are carried as they are.
    EXPECT_EQ(linesOfFile(std::string("\0\xFF\n", 3)), (Lines{std::string("\0\xFF", 2)}));
}

TEST(LineReader, LinesLongerThanABlockAndAcrossBlockEdges) {
    tests::TempFolder folder;
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // A CR LF whose CR is the last byte of a 1 MiB block, a line of several
    // blocks, short lines after them, and a last line without its LF.
    const std::string first(kMiB - 1, 'a');
    // At 3 MiB + 17 bytes this line spans four blocks and ends part way into the last of them.
    const std::string huge(3 * kMiB + 17, 'b');
    std::string bytes = first + "\r\n" + huge + "\r\n";
    Lines expected = {first, huge};
    // Line lengths vary with the number: index 3 writes "23757", and even indexes end in LF while
    // odd ones end in CR LF.
    for (int index = 0; index < 50000; ++index) {
        expected.push_back(std::to_string(index * 7919));
        bytes += expected.back() + (index % 2 == 0 ? "\n" : "\r\n");
    }
    // A last line without its LF still counts as a line.
    bytes += "tail";
    expected.push_back("tail");
    EXPECT_EQ(linesOfFile(bytes), expected);
}

TEST(LineReader, CarriageReturnsAtABlockEdge) {
    tests::TempFolder folder;
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // The block ends inside a CR CR LF; the next line holds a CR of its own.
    const std::string first(kMiB - 1, 'a');
    tests::writeFileBytes("edge.txt", first + "\r\r\nb\rc\n");
    common::LineReader reader("edge.txt");
    std::string_view line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, first);
    try {
        reader.next(line);
        // Reached only if next returns at all, whether true or false; the stop is the only
        // accepted outcome.
        ADD_FAILURE() << "line 2 was read as " << line;
    } catch (const common::RunStop& stop) {
        EXPECT_NE(std::string(stop.what()).find("edge.txt: line 2 holds a CR"), std::string::npos) << stop.what();
    }
}

// Standard error as written while the object lives.
class CapturedStandardError {
public:
    // Keeps a duplicate of descriptor 2 so the real standard error can be put back.
    CapturedStandardError() : saved_(::dup(2)) {
        const int file = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(file, 2);
        ::close(file);
    }
    ~CapturedStandardError() { restore(); }
    // Copies are refused because two copies would both put back and close the same saved
    // descriptor.
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;
    // Restores standard error before reading, so the file holds everything written up to now and
    // later output goes to the real stream again.
    std::string text() {
        restore();
        return tests::readFileBytes("stderr.txt");
    }

private:
    void restore() {
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
        // With -1 a later restore, such as the one in the destructor, does nothing.
        saved_ = -1;
    }
    int saved_;
};

TEST(LineReader, AFileWithoutItsLastLineEndWarnsOnceAndReadsTheLine) {
    tests::TempFolder folder;
    tests::writeFileBytes("cut.txt", "1.5\n6760001.6\n67");
    tests::writeFileBytes("whole.txt", "1.5\n");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "reply", 5), 5);
    ::close(ends[1]);
    CapturedStandardError captured;
    common::LineReader cut("cut.txt");
    EXPECT_EQ(allLines(cut), (Lines{"1.5", "6760001.6", "67"}));
    // The rewound second pass reads the same three lines, yet the expected output holds the
    // warning only once.
    ASSERT_TRUE(cut.rewind());
    EXPECT_EQ(allLines(cut).size(), 3u);
    // whole.txt ends with its LF, and the pipe reader is named "standard input"; neither adds a
    // line to the captured text.
    common::LineReader whole("whole.txt");
    EXPECT_EQ(allLines(whole).size(), 1u);
    common::LineReader replies(ends[0], "standard input");
    EXPECT_EQ(allLines(replies), Lines{"reply"});
    ::close(ends[0]);
    EXPECT_EQ(captured.text(), "cut.txt: its last line has no line end: the file may have been cut short\n");
}

TEST(LineReader, LineNumbersAndRewind) {
    tests::TempFolder folder;
    tests::writeFileBytes("n.txt", "one\ntwo\nthree\n");
    common::LineReader reader("n.txt");
    std::string_view line;
    // The count is of lines returned so far: 0 before the first, 2 after two, back to 0 on rewind,
    // and it stays at 3 once the end has been reached.
    EXPECT_EQ(reader.lineNumber(), 0);
    ASSERT_TRUE(reader.next(line));
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "two");
    EXPECT_EQ(reader.lineNumber(), 2);
    ASSERT_TRUE(reader.rewind());
    EXPECT_EQ(reader.lineNumber(), 0);
    EXPECT_EQ(allLines(reader), (Lines{"one", "two", "three"}));
    EXPECT_EQ(reader.lineNumber(), 3);
    EXPECT_FALSE(reader.next(line));
    EXPECT_EQ(reader.name(), "n.txt");
}

TEST(LineReader, MovedReaderGoesOn) {
    tests::TempFolder folder;
    tests::writeFileBytes("m.txt", "first\nsecond\n");
    common::LineReader original("m.txt");
    std::string_view line;
    ASSERT_TRUE(original.next(line));
    // The read position and the line count travel with the move, and the moved-from reader reports
    // itself as not open.
    common::LineReader moved(std::move(original));
    EXPECT_FALSE(original.isOpen());
    ASSERT_TRUE(moved.next(line));
    EXPECT_EQ(line, "second");
    EXPECT_EQ(moved.lineNumber(), 2);
}

TEST(LineReader, DescriptorIsReadButNotClosed) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string typed = "reply one\r\nreply two";
    ASSERT_EQ(::write(ends[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ::close(ends[1]);
    {
        common::LineReader reader(ends[0], "standard input");
        // From a descriptor, CR LF is taken as a line end and the unterminated last reply is still
        // read.
        EXPECT_EQ(allLines(reader), (Lines{"reply one", "reply two"}));
        EXPECT_EQ(reader.name(), "standard input");
        EXPECT_FALSE(reader.rewind());  // a pipe cannot start again
    }
    // The descriptor is still valid after the reader has gone, so the test closes it itself.
    EXPECT_NE(::fcntl(ends[0], F_GETFD), -1);
    ::close(ends[0]);
}

TEST(LineReader, MissingFileAndReadError) {
    tests::TempFolder folder;
    common::LineReader missing("no such file.txt");
    std::string_view line;
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.next(line));
    // A folder opens for reading but cannot be read.
    ASSERT_EQ(::mkdir("folder", 0700), 0);
    common::LineReader folderReader("folder");
    // next returns false as it would at the end of a file; only failed() shows that this was a
    // read error.
    EXPECT_FALSE(folderReader.next(line));
    EXPECT_TRUE(folderReader.failed());
}

}  // namespace

namespace {

TEST(LineReaderLimits, AnOverlongLineOrALoneCrFileStopsTheRunInsteadOfBeingMisread) {
    tests::TempFolder folder;
    struct Case {
        const char* bytes;
        const char* expectedInStop;  // nullptr: read normally
        int linesBeforeStop;
    };
    for (const Case& c : std::vector<Case>{{"12345678\nabc\n", nullptr, 2},
                                           {"abc\n1234567890\n", "line 2 is longer than 8 bytes", 1},
                                           {"abc\n1234567890123456789012", "line 2 is longer than 8 bytes", 1},
                                           {"a b\rc d\re\r", "lone CR", 0},
                                           {"a\rb\r\nc\n", "line 1 holds a CR", 0},
                                           {"ab\ncd\ref\r", "line 2 holds a CR", 1},
                                           {"ab\r\r", nullptr, 1},
                                           {"abcdefgh\r", nullptr, 1},
                                           {"ab\rcdefghijkl", "lone CR", 0}}) {
        tests::writeFileBytes("in.txt", c.bytes);
        // The second argument limits a line to 8 bytes. In the cases, exactly 8 bytes passes, as
        // does "abcdefgh\r", whose CR is part of the line end. A CR with no LF anywhere is a
        // lone-CR file, while a CR inside a line that is followed by an LF names that line.
        // linesBeforeStop counts the lines returned before the stop.
        common::LineReader reader("in.txt", 8);
        std::string_view line;
        int lines = 0;
        try {
            while (reader.next(line)) ++lines;
            EXPECT_EQ(c.expectedInStop, nullptr) << c.bytes;
        } catch (const common::RunStop& stop) {
            ASSERT_NE(c.expectedInStop, nullptr) << c.bytes << ": " << stop.what();
            EXPECT_NE(std::string(stop.what()).find(c.expectedInStop), std::string::npos) << c.bytes << stop.what();
            EXPECT_NE(std::string(stop.what()).find("in.txt"), std::string::npos) << stop.what();
        }
        EXPECT_EQ(lines, c.linesBeforeStop) << c.bytes;
    }
}

}  // namespace
