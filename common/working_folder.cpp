#include "common/working_folder.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "common/run_stop.hpp"

namespace common {

namespace {

// The folder as the user knows it, absolute; "." when it cannot be found.
std::string workingFolderName() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string(kWorkingFolder) : folder.string();
}

}  // namespace

FolderLock holdWorkingFolder() {
    FolderLock lock(kWorkingFolder);
    if (lock.heldElsewhere()) {
        throw RunStop("the working folder '" + workingFolderName() +
                      "' is in use by another run of this suite; try again when it ends");
    }
    return lock;
}

}  // namespace common
