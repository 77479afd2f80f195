/*
 * Gives the fuzz targets shared helpers: fuzzer bytes viewed as text and split at the pair marker
 * into two files' contents, files written into one private scratch folder, and a program routine
 * run in-process. A ScratchFolder must exist before files are written, since it moves the working
 * folder into the emptied scratch folder, where relative names then land.
 */
#include "fuzz_support.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/run_stop.hpp"

namespace fuzz {

namespace fs = std::filesystem;

// An empty input may come with a null data pointer, so the view is built from it only when size is
// above zero.
std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

namespace {

const fs::path& scratchPath() {
    // Never destroyed: the clean-up registered with atexit runs after the
    // destructors of statics made before it, and still reads the path.
    static const fs::path* const scratch = [] {
        std::string pattern = (fs::temp_directory_path() / "aemfuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return new fs::path(pattern);
    }();
    static const bool removedAtExit = [] {
        // The scratch folder goes when the fuzzer ends normally.
        return std::atexit([] {
            std::error_code error;
            fs::remove_all(*scratch, error);
        }) == 0;
    }();
    (void)removedAtExit;
    return *scratch;
}

}  // namespace

// The starting folder's descriptor is kept so the destructor can return there with fchdir.
ScratchFolder::ScratchFolder() : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0) std::abort();
    const fs::path& scratch = scratchPath();
    fs::current_path(scratch);
    // Each input starts from an empty scratch folder, so files from an earlier input never reach
    // this one.
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch)) {
        // A target may leave a read-only file or folder behind.
        std::error_code error;
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(entry.path());
    }
}

ScratchFolder::~ScratchFolder() {
    if (::fchdir(previous_) != 0) std::abort();
    ::close(previous_);
}

void writeFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

InputPair splitPair(std::string_view text) {
    const std::size_t marker = text.find(kPairMarker);
    if (marker == std::string_view::npos) return {text, {}, false};
    // Only the first marker splits: for A, marker, B, marker, C the second part is B, marker, C.
    return {text.substr(0, marker), text.substr(marker + kPairMarker.size()), true};
}

int runInProcess(int (*routine)(int, char**), std::initializer_list<std::string> arguments) {
    std::vector<std::string> texts(arguments);
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    try {
        // The closing null is not counted in argc; a RunStop becomes its exit status, and any
        // other exception passes on.
        return routine(static_cast<int>(texts.size()), argv.data());
    } catch (const common::RunStop& stop) {
        return stop.exitStatus();
    }
}

}  // namespace fuzz
