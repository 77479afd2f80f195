#pragma once
// One run per folder: the suite's fixed file names ("tmpdat.tmp",
// "tmpmod.tmp", "minc.log", the "~minc" files) live in the working folder, so
// a program or library call that uses them holds an exclusive advisory lock on
// the folder itself. The lock is a property of an open descriptor of the
// folder: it leaves no file behind, and the system ends it with the process,
// however the process ends. It is never waited for: a folder taken by another
// process is reported at once, and folders are locked one by one, so runs in
// different folders never meet.
#include <optional>
#include <string>

#include "common/platform.hpp"  // FileIdentity

namespace common {

// The folder the suite's fixed names are relative to.
inline constexpr const char* kWorkingFolder = ".";

class FolderLock {
public:
    // Takes the lock on `folder` unless another process holds it. A process
    // that holds it already (a library call inside a program that holds it)
    // takes it again: the lock ends with the last of the process's holders.
    // A folder that cannot be locked at all (one that may not be opened for
    // reading, a file system without such locks) is not reported: the run
    // goes on without the lock.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // True when another process holds the folder: this object holds nothing.
    bool heldElsewhere() const { return heldElsewhere_; }

private:
    std::optional<FileIdentity> held_;  // the folder this object is one of the holders of
    bool heldElsewhere_ = false;
};

}  // namespace common
