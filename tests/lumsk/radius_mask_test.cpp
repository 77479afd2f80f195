// The mask file layout and the search-radius routines: isolated-cell removal
// (RADREM), reach marking (RADMSK) and the template grid (TEMPLAT).
#include "radius_mask.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

#include "mask_file.hpp"
#include "lumsk/status.hpp"
#include "lumsk/mask_fixture.hpp"
#include "support/temp_folder.hpp"

namespace {

using tests::MaskFixture;
using tests::MaskPicture;

// Copies the four bytes instead of casting the pointer, so an offset that is not aligned for a
// 32-bit word still reads correctly; the word is taken in the host's byte order.
std::int32_t wordAt(const std::string& bytes, std::size_t offset) {
    std::int32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

// The window width is always passed as 2r + 1, and the work area is sized from the mask columns
// and that width; the status goes back through the reference so each test can check it after the
// call.
void removeIsolated(MaskFixture& mask, std::int32_t r, std::int32_t& status) {
    lumsk::MaskWindowWork work(mask.columns, 2 * r + 1);
    status = lumsk::RADREM(mask.state, mask.file, 2 * r + 1, work);
}

// The return value is not kept; tests detect a failed mask transfer through the file state's
// transfer flag instead.
void markReach(MaskFixture& mask, std::int32_t r) {
    lumsk::MaskWindowWork work(mask.columns, 2 * r + 1);
    lumsk::RADMSK(mask.state, 1, mask.file, 2 * r + 1, work);
}

// The data cells of `picture` in the (2r+1)-square around (row, column),
// counted directly: the definition the sliding sums must agree with.
int windowCount(const MaskPicture& picture, int row, int column, int r) {
    // Row and column are 1-based, as in the mask pictures. Nothing checks bounds, so callers keep
    // the window inside the picture. Each character adds its digit, so this count is only
    // meaningful on pictures holding 0 and 1, which is why reach marking counts on the picture
    // after removal and not on the marked one.
    int count = 0;
    for (int i = row - r; i <= row + r; ++i)
        for (int j = column - r; j <= column + r; ++j) count += picture[i - 1][j - 1] - '0';
    return count;
}

TEST(MaskFile, RecordsAreAtLeastThirtyWordsAndFollowTheHeader) {
    tests::TempFolder folder;
    // Record length is the column count plus one leading word, never below 30: 5 and 29 columns
    // give 30, 40 columns give 41.
    EXPECT_EQ(lumsk::maskRecordWords(5), 30);
    EXPECT_EQ(lumsk::maskRecordWords(29), 30);
    EXPECT_EQ(lumsk::maskRecordWords(40), 41);

    common::RawFile file = common::RawFile::create(lumsk::kMaskFileName);
    lumsk::MaskHeader header;
    header.columns = 5;
    header.rows = 3;
    header.xOrigin = -2.5f;
    header.yOrigin = 7.0f;
    ASSERT_TRUE(lumsk::writeEmptyMask(file, header));
    file.close();
    // The seven header words and 15 zero codes in one stream.
    const std::string empty = tests::readFileBytes(lumsk::kMaskFileName);
    // 28 bytes are the seven 4-byte header words; 15 = 5 columns x 3 rows zero codes follow.
    ASSERT_EQ(empty.size(), 28u + 15u * 4u);
    // Float header words are compared as bit patterns, so the check is exact.
    const std::vector<std::int32_t> headerWords = {5, 3, 1, std::bit_cast<std::int32_t>(-2.5f),
                                                   std::bit_cast<std::int32_t>(1.0f), std::bit_cast<std::int32_t>(7.0f),
                                                   std::bit_cast<std::int32_t>(1.0f)};
    for (std::size_t k = 0; k < headerWords.size(); ++k) EXPECT_EQ(wordAt(empty, 4 * k), headerWords[k]);
    for (std::size_t offset = 28; offset < empty.size(); offset += 4) EXPECT_EQ(wordAt(empty, offset), 0);

    // Rows written by ROWDA then lie at record k = k * 30 words.
    MaskFixture mask({"00000", "00000", "00000"});

    std::vector<std::int32_t> codes = {1, 2, 0, 2, 1};
    lumsk::ROWDA(mask.state, mask.file, 5, codes.data(), 0, 2);
    EXPECT_FALSE(mask.state.files.transfers.failed());
    const std::string bytes = tests::readFileBytes(lumsk::kMaskFileName);
    // Row 2 starts at byte 2 x 30 x 4 = 240: record k holds row k, and the header sits inside
    // record 0.
    const std::size_t record2 = 2 * 30 * 4;
    EXPECT_EQ(wordAt(bytes, record2), 0);  // the leading word
    for (std::size_t j = 0; j < 5; ++j) EXPECT_EQ(wordAt(bytes, record2 + 4 + 4 * j), codes[j]);
    EXPECT_EQ(mask.read()[1], "12021");
}

// The cell's r = 2 window holds only itself (count 1), so it goes; with no data left, no cell gets
// a reach code and status stays 0.
TEST(RadiusMask, LoneDataCellIsRemovedAndNothingIsMarked) {
    tests::TempFolder folder;
    MaskFixture mask({"0000000", "0000000", "0000000", "0001000", "0000000", "0000000", "0000000"});
    std::int32_t status = -1;
    removeIsolated(mask, 2, status);
    EXPECT_EQ(status, 0);
    markReach(mask, 2);
    EXPECT_FALSE(mask.state.files.transfers.failed());
    EXPECT_EQ(mask.read(), MaskPicture(7, "0000000"));
}

// Each of the diagonal pair sees the other in its window (count 2), so both stay as code 1 while
// surrounding examined cells become 2.
TEST(RadiusMask, TwoNearDataCellsKeepEachOtherAndMarkASquareReach) {
    tests::TempFolder folder;
    // r = 2: examined rows and columns 3..7. The reach of (5,5) and (6,6) is
    // rows 3..8 x columns 3..8, cut to the examined range.
    MaskFixture mask({"000000000", "000000000", "000000000", "000000000", "000010000", "000001000",
                      "000000000", "000000000", "000000000"});
    std::int32_t status = -1;
    removeIsolated(mask, 2, status);
    markReach(mask, 2);
    const MaskPicture expected = {"000000000", "000000000", "002222200", "002222200", "002212200",
                                  "002221200", "002222200", "000000000", "000000000"};
    EXPECT_EQ(mask.read(), expected);
}

TEST(RadiusMask, SlidingSumsAgreeWithDirectWindowCounts) {
    // Random masks of data cells, borders included: a border cell is never
    // examined but counts in its neighbours' windows.
    std::mt19937 random(12345);
    for (int r = 1; r <= 3; ++r) {
        // 2r + 3 columns leaves exactly three examined columns; 45 columns outgrows the 30-word
        // minimum record, so longer records are exercised too.
        for (int columns : {2 * r + 3, 12, 45}) {
            tests::TempFolder folder;
            const int rows = 2 * r + 5;
            MaskPicture original;
            for (int i = 0; i < rows; ++i) {
                std::string line;
                // About one cell in six is data; the fixed seed makes every run draw the same
                // masks.
                for (int j = 0; j < columns; ++j) line.push_back(random() % 6 == 0 ? '1' : '0');
                original.push_back(line);
            }
            MaskPicture expected = original;
            // Every decision uses counts from the original picture, so the removal of one cell
            // never changes whether a neighbour is removed; RADREM's sliding sums must match that.
            for (int i = r + 1; i <= rows - r; ++i)
                for (int j = r + 1; j <= columns - r; ++j)
                    if (original[i - 1][j - 1] == '1' && windowCount(original, i, j, r) <= 1) expected[i - 1][j - 1] = '0';
            const MaskPicture afterRemoval = expected;
            // Counts come from the picture after removal, so a removed cell neither counts nor
            // gets a reach code from itself.
            for (int i = r + 1; i <= rows - r; ++i)
                for (int j = r + 1; j <= columns - r; ++j)
                    if (afterRemoval[i - 1][j - 1] == '0' && windowCount(afterRemoval, i, j, r) >= 1)
                        expected[i - 1][j - 1] = '2';

            MaskFixture mask(original);
            std::int32_t status = -1;
            removeIsolated(mask, r, status);
            ASSERT_EQ(status, 0);
            EXPECT_EQ(mask.read(), afterRemoval) << "r " << r << " columns " << columns;
            markReach(mask, r);
            ASSERT_FALSE(mask.state.files.transfers.failed());
            EXPECT_EQ(mask.read(), expected) << "r " << r << " columns " << columns;
        }
    }
}

TEST(RadiusMask, RemovalRefusesANarrowWorkAreaOrAWindowBelowThree) {
    tests::TempFolder folder;
    const MaskPicture picture = {"00000", "01000", "00000", "00010", "00000"};
    MaskFixture mask(picture);
    // Four work columns for a five-column mask are refused before anything is read; window 2 is
    // refused as too small; the check below shows neither call touches the mask.
    lumsk::MaskWindowWork narrow(4, 3);
    EXPECT_EQ(lumsk::RADREM(mask.state, mask.file, 3, narrow), lumsk::kStatusMaskTooNarrow);
    lumsk::MaskWindowWork work(5, 3);
    EXPECT_EQ(lumsk::RADREM(mask.state, mask.file, 2, work), lumsk::kStatusMaskRadiusTooSmall);
    EXPECT_EQ(mask.read(), picture);
    EXPECT_EQ(lumsk::searchWindowHalfWidth(7), 3);
    // Integer halving of width - 1: (6 - 1) / 2 = 2.
    EXPECT_EQ(lumsk::searchWindowHalfWidth(6), 2);  // an even window is narrowed to the odd one below
}

TEST(Template, NodesOfTheChosenCodeTakeTheValue) {
    tests::TempFolder folder;
    // Grid 3 x 2 inside a mask with a border of 1.
    MaskFixture mask({"00000", "01020", "00200", "00000"});
    const std::vector<float> grid = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
    {
        common::RawFile rows = common::RawFile::create("rows.tmp");
        // Six floats, the 3 x 2 grid row by row; the block closes the file before it is reopened
        // for reading.
        rows.write(grid.data(), 24);
    }
    common::RawFile rows = common::RawFile::openReadWrite("rows.tmp");
    common::RawFile output = common::RawFile::create("template.tmp");
    std::vector<float> rowBuffer(3);
    const float null = -1.0E32f;
    lumsk::TEMPLAT(mask.state, 2, 2, 0, null, mask.file, 5, 4, rows, rowBuffer, 3, 2, output);
    output.close();
    const std::string bytes = tests::readFileBytes("template.tmp");
    ASSERT_EQ(bytes.size(), 24u);
    // The grid covers mask columns 2..4 and rows 2..3, with codes 1, 0, 2 and 0, 2, 0 below its
    // nodes: the nodes over code 0 take the null, the others keep their grid values.
    const std::vector<float> expected = {1.5f, null, 3.5f, null, 5.5f, null};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(wordAt(bytes, 4 * k), std::bit_cast<std::int32_t>(expected[k])) << "node " << k;
    }
}

TEST(Template, AWindowOutsideTheMaskWritesNothing) {
    tests::TempFolder folder;
    MaskFixture mask({"000", "000", "000"});
    common::RawFile rows = common::RawFile::create("rows.tmp");
    common::RawFile output = common::RawFile::create("template.tmp");
    std::vector<float> rowBuffer(3);
    // Column 2 + 3 - 1 = 4 lies beyond the 3 mask columns; row 0 does not exist.
    lumsk::TEMPLAT(mask.state, 2, 1, 0, 0.0f, mask.file, 3, 3, rows, rowBuffer, 3, 1, output);
    lumsk::TEMPLAT(mask.state, 1, 0, 0, 0.0f, mask.file, 3, 3, rows, rowBuffer, 1, 1, output);
    // Neither call wrote any bytes, so both stopped before producing output.
    EXPECT_EQ(output.size(), 0);
}

}  // namespace
