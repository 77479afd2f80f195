/*
 * Forks a child that takes a folder's lock, reports through one pipe whether it got it, then waits
 * on a second pipe until the parent closes it; end() closes that pipe, after an optional signal,
 * and reaps the child.
 */
#include "support/folder_holder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

#include "common/folder_lock.hpp"

namespace tests {

FolderHolder::FolderHolder(const std::string& folder) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0) throw std::runtime_error("cannot create a pipe");
    if (::pipe(release) != 0) throw std::runtime_error("cannot create a pipe");
    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("cannot start a child process");
    if (child_ == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        {
            const common::FolderLock lock(folder);
            // The constructor blocks reading this byte, so holds() is settled before it returns.
            const char held = lock.heldElsewhere() ? 'n' : 'y';
            if (::write(ready[1], &held, 1) != 1) ::_exit(2);
            char byte = 0;
            // read returns 0 only once the parent closes release_; the lock, scoped to this block,
            // is then let go before _exit.
            while (::read(release[0], &byte, 1) > 0) {
            }
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char held = 'n';
    holds_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
}

FolderHolder::~FolderHolder() { end(); }

void FolderHolder::end(int signal) {
    if (child_ < 0) return;
    if (signal != 0) ::kill(child_, signal);
    ::close(release_);
    int status = 0;
    ::waitpid(child_, &status, 0);
    child_ = -1;
}

bool folderLocked(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) throw std::runtime_error("cannot open folder " + folder);
    const bool locked = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    ::close(descriptor);
    return locked;
}

}  // namespace tests
