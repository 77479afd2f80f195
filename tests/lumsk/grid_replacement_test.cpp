// A grid is written whole or not at all: every grid writer (GEOOUT from an
// array, as vosklar's own grids, and from a handle, as MINC's; GEOFLIP;
// GEOROT; MINC) leaves whatever had the grid's name as it was when the write
// fails or is interrupted, replaces a symbolic link instead of writing
// through it, and never touches a name that is no regular file or link.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "grid_file_io.hpp"
#include "lumsk/grid_rotation.hpp"
#include "lumsk/grid_turning.hpp"
#include "lumsk/minc.hpp"
#include "lumsk/status.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
constexpr float kNull = -1.0E32f;
constexpr std::int32_t kFalse = -1;  // what a writer that returns false gives here
// The grid's name, and the file a symbolic link of that name leads to.
const std::string kGrid = "out.grd";
const std::string kLinkTarget = "linked.grd";

// 4 x 3 nodes, 512 + 48 bytes.
constexpr std::int32_t kSmallBytes = 560;
// 200 x 200 nodes from 41 x 21 points: the grid is cut into several blocks,
// so that no temporary file of the call is as large as the grid.
constexpr std::int32_t kMincSide = 200;
constexpr std::int32_t kMincBytes = 512 + kMincSide * kMincSide * 4;

void writeValues(const std::string& name, const std::vector<float>& values) {
    std::string bytes(values.size() * 4, '\0');
    std::memcpy(bytes.data(), values.data(), bytes.size());
    tests::writeFileBytes(name, bytes);
}

// The inputs of every writer: grid rows, a grid, and point data.
void writeInputs() {
    std::vector<float> nodes(12);
    for (std::size_t k = 0; k < nodes.size(); ++k) nodes[k] = static_cast<float>(k);
    writeValues("rows.bin", nodes);
    std::vector<float> row(4);
    float zmin = 0.0f, zmax = 0.0f;
    ASSERT_TRUE(lumsk::GEOOUT(0, "in.grd", row, 4, 3, nodes, 0.0f, 0.0f, 1.0f, 1.0f, lumsk::ValueTransform::asIs, 1, kNull, zmin, zmax));
    std::vector<float> points;
    for (int j = 0; j < 21; ++j) {
        for (int i = 0; i < 41; ++i) points.insert(points.end(), {float(i), float(j), float(i + 2 * j)});
    }
    writeValues("pts.dat", points);
    tests::writeFileBytes("minc.log", "");  // every MINC call writes its log
}

std::int32_t statusOf(bool written) { return written ? lumsk::kStatusGood : kFalse; }

struct Writer {
    const char* what;
    std::int32_t fileStatus;  // what the call gives when its grid cannot be written
    std::int32_t gridBytes;
    std::int32_t (*write)();
};

const Writer kWriters[] = {
    {"GEOOUT from an array", kFalse, kSmallBytes,
     [] {
         std::vector<float> nodes(12, 1.0f), row(4);
         float zmin = 0.0f, zmax = 0.0f;
         return statusOf(
             lumsk::GEOOUT(0, kGrid, row, 4, 3, nodes, 0.0f, 0.0f, 1.0f, 1.0f, lumsk::ValueTransform::asIs, 1, kNull, zmin, zmax));
     }},
    {"GEOOUT from a handle", kFalse, kSmallBytes,
     [] {
         common::RawFile rows = common::RawFile::openRead("rows.bin");
         std::vector<float> row(4);
         float zmin = 0.0f, zmax = 0.0f;
         return statusOf(
             lumsk::GEOOUT(rows, kGrid, row, 4, 3, {}, 0.0f, 0.0f, 1.0f, 1.0f, lumsk::ValueTransform::asIs, 1, kNull, zmin, zmax));
     }},
    {"GEOFLIP", kFalse, kSmallBytes, [] { return statusOf(lumsk::GEOFLIP("in.grd", kGrid)); }},
    {"GEOROT", kFalse, kSmallBytes,
     [] {
         std::vector<float> row(4);
         return statusOf(lumsk::GEOROT("in.grd", kGrid, 1.0f, 1.0f, 0.0f, 0.0f, 4, 3, 1.0f, 1.0f, 0.0f, 0.0f, 4, 3,
                                       row, 10.0f, 1.5f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1, kNull, 0.0f, 11.0f));
     }},
    {"MINC", lumsk::kStatusFileUnavailable, kMincBytes,
     [] {
         lumsk::MincRequest call{.OUTGRD = kGrid, .DX = 1.0f, .DY = 1.0f, .NCOL = kMincSide, .NROW = kMincSide,
                                 .DATFIL = std::string("pts.dat\0", 8), .DNULL = kNull};
         lumsk::Gridder(lumsk::LibraryBuild::wideOutline).MINC(call);
         return call.ISTAT;
     }},
};

std::set<std::string> folderEntries() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
}

// What a name holds: its kind, where a link leads, and the bytes behind it.
struct NameState {
    fs::file_type kind = fs::file_type::none;
    std::string linkTo;
    std::string bytes;
    bool operator==(const NameState&) const = default;
};

void PrintTo(const NameState& state, std::ostream* out) {
    *out << "file type " << static_cast<int>(state.kind) << ", link to \"" << state.linkTo << "\", "
         << state.bytes.size() << " bytes";
}

NameState stateOf(const std::string& name) {
    NameState state{fs::symlink_status(name).type(), {}, {}};
    if (state.kind == fs::file_type::symlink) state.linkTo = fs::read_symlink(name).string();
    if (state.kind == fs::file_type::symlink || state.kind == fs::file_type::regular) {
        state.bytes = tests::readFileBytes(name);
    }
    return state;
}

extern "C" void interruptNow(int) { ::raise(SIGINT); }

enum class Ending { fullDisk, interrupted, room };

// Runs the writer in a child process and gives its wait status. On a full
// disk, a file size limit one node short of the grid makes the grid's last
// write fail (SIGXFSZ ignored, so that the write fails like one on a full
// disk). An interrupt is that same write turned into SIGINT: the size limit's
// signal raises it. The call and its files are the same in both runs, so the
// full-disk run's status (the call's file status, not a failed transfer of a
// temporary file) shows where the interrupt falls: in the middle of the
// grid, deterministically.
int runInChild(const Writer& writer, Ending ending) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (ending != Ending::room) {
            ::signal(SIGXFSZ, ending == Ending::interrupted ? interruptNow : SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(writer.gridBytes - 4);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const std::int32_t status = writer.write();
        ::_exit(status == lumsk::kStatusGood ? 0 : status == writer.fileStatus ? 1 : 2);
    }
    int waitStatus = 0;
    ::waitpid(child, &waitStatus, 0);
    return waitStatus;
}

TEST(GridReplacement, EarlierGridOrLinkSurvivesAFailedOrInterruptedWriteAndALinkIsReplacedNotFollowed) {
    const struct {
        const char* what;
        bool link;
    } names[] = {{"an earlier grid", false}, {"a symbolic link to a file", true}};
    for (const Writer& writer : kWriters) {
        for (const auto& name : names) {
            for (const Ending ending : {Ending::fullDisk, Ending::interrupted, Ending::room}) {
                SCOPED_TRACE(std::string(writer.what) + ", " + name.what + ", ending " +
                             std::to_string(static_cast<int>(ending)));
                tests::TempFolder folder;
                writeInputs();
                tests::writeFileBytes(kLinkTarget, "the link's own file");
                if (name.link) {
                    fs::create_symlink(kLinkTarget, kGrid);
                } else {
                    tests::writeFileBytes(kGrid, "an earlier grid");
                }
                const NameState before = stateOf(kGrid);
                const std::set<std::string> entries = folderEntries();

                const int waitStatus = runInChild(writer, ending);

                if (ending == Ending::interrupted) {
                    ASSERT_TRUE(WIFSIGNALED(waitStatus)) << "the write was not interrupted";
                    EXPECT_EQ(WTERMSIG(waitStatus), SIGINT);
                } else {
                    ASSERT_TRUE(WIFEXITED(waitStatus));
                    EXPECT_EQ(WEXITSTATUS(waitStatus), ending == Ending::room ? 0 : 1);
                }
                if (ending == Ending::room) {
                    EXPECT_EQ(fs::symlink_status(kGrid).type(), fs::file_type::regular);
                    EXPECT_EQ(fs::file_size(kGrid), static_cast<std::uintmax_t>(writer.gridBytes));
                } else {
                    EXPECT_EQ(stateOf(kGrid), before);
                }
                EXPECT_EQ(tests::readFileBytes(kLinkTarget), "the link's own file");
                // No temporary file left beside it, nothing else removed.
                EXPECT_EQ(folderEntries(), entries);
            }
        }
    }
}

TEST(GridReplacement, NameThatIsNoFileOrLinkFailsTheGridAndIsKept) {
    // A device node cannot be made without privileges; a FIFO and a folder
    // are names of that class that a test can make.
    const struct {
        const char* what;
        void (*make)();
        fs::file_type kind;
    } names[] = {
        {"a FIFO", [] { ASSERT_EQ(::mkfifo(kGrid.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"a folder",
         [] {
             fs::create_directory(kGrid);
             tests::writeFileBytes(kGrid + "/inside", "kept");
         },
         fs::file_type::directory},
    };
    for (const Writer& writer : kWriters) {
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(writer.what) + ", " + name.what);
            tests::TempFolder folder;
            writeInputs();
            name.make();
            const std::set<std::string> entries = folderEntries();
            EXPECT_EQ(writer.write(), writer.fileStatus);
            EXPECT_EQ(fs::symlink_status(kGrid).type(), name.kind);
            EXPECT_EQ(folderEntries(), entries);
            if (name.kind == fs::file_type::directory) {
                EXPECT_EQ(tests::readFileBytes(kGrid + "/inside"), "kept");
            }
        }
    }
}

TEST(GridReplacement, MincGridWhoseValuesOverflowInDataUnitsLeavesTheEarlierGrid) {
    // ln z climbs 0.85 a cell to 88.5 at x = 10, near the float32 limit of
    // 88.72; the surface carries that slope on towards x = 79, where turning
    // it back into data units overflows.
    tests::TempFolder folder;
    std::vector<float> points;
    for (int j = 0; j < 21; ++j) {
        for (int i = 0; i <= 10; ++i) {
            points.insert(points.end(), {float(i), float(j), std::exp(80.0f + 0.85f * float(i))});
        }
    }
    writeValues("pts.dat", points);
    tests::writeFileBytes(kGrid, "an earlier grid");
    lumsk::MincRequest call{.OUTGRD = kGrid, .DX = 1.0f, .DY = 1.0f, .NCOL = 80, .NROW = 21,
                            .DATFIL = std::string("pts.dat\0", 8), .DNULL = kNull,
                            .ITRANS = lumsk::ValueTransform::naturalLog};
    lumsk::Gridder(lumsk::LibraryBuild::wideOutline).MINC(call);
    EXPECT_EQ(call.ISTAT, lumsk::kStatusSolveNotFinite);
    EXPECT_EQ(stateOf(kGrid), (NameState{fs::file_type::regular, {}, "an earlier grid"}));
}

}  // namespace
