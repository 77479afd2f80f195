#pragma once
// Another process that holds a folder's lock, as a second run of the suite in
// that folder would, for as long as the test says.
#include <sys/types.h>

#include <string>

namespace tests {

class FolderHolder {
public:
    // Returns once the child has tried to take the lock on `folder`.
    explicit FolderHolder(const std::string& folder);
    // Ends the child as end(0) does, when the test has not.
    ~FolderHolder();
    FolderHolder(const FolderHolder&) = delete;
    FolderHolder& operator=(const FolderHolder&) = delete;

    // True when the child took the lock.
    bool holds() const { return holds_; }
    // Ends the child and waits for it: with 0 it lets go of the lock and
    // exits; otherwise `signal` kills it while it holds the lock.
    void end(int signal = 0);

private:
    pid_t child_ = -1;
    int release_ = -1;  // the child holds the lock until this pipe's end is closed
    bool holds_ = false;
};

// True when a lock on `folder` is held, by any process this one included: a
// new descriptor of the folder cannot take it.
bool folderLocked(const std::string& folder);

}  // namespace tests
