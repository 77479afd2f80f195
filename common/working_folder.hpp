#pragma once
// A program run holds the working folder, where the suite's fixed file names
// live, from before it creates or opens any of them to its end.
#include "common/folder_lock.hpp"

namespace common {

// The working folder's lock for the run. When another run holds the folder,
// stops the run (RunStop, exit status 1) with one line naming the folder.
FolderLock holdWorkingFolder();

}  // namespace common
