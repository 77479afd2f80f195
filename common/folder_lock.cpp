/*
 * Takes an exclusive, non-blocking flock on a folder through an open descriptor of it, and records
 * each locked folder in one process-wide list keyed by device and inode. A FolderLock for a folder
 * this process already holds only counts one more holder. The destructor counts down and, at zero,
 * erases the entry, whose descriptor then closes and so ends the lock. One mutex guards every
 * lookup and change of the list.
 */
#include "common/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

namespace common {

namespace {

// An open descriptor of a folder; closing the descriptor that took the lock
// ends the lock.
class FolderDescriptor {
public:
    explicit FolderDescriptor(const std::string& folder) {
        // Retries only while a signal interrupts open; any other failure leaves descriptor_ at -1,
        // which identity() reports as nullopt.
        do {
            descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        } while (descriptor_ < 0 && errno == EINTR);
    }
    ~FolderDescriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    FolderDescriptor(FolderDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    // Erase shifts later entries with this swap, so the erased entry's descriptor is closed with
    // the moved-from tail element.
    FolderDescriptor& operator=(FolderDescriptor&& other) noexcept {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;

    std::optional<FileIdentity> identity() const {
        struct stat status {};
        if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) return std::nullopt;
        return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    }

    enum class Outcome { locked, heldElsewhere, notLockable };
    Outcome lockExclusively() const {
        int result;
        do {
            result = ::flock(descriptor_, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result == 0) return Outcome::locked;
        // EWOULDBLOCK means another descriptor holds the lock; any other error counts as not
        // lockable.
        return errno == EWOULDBLOCK ? Outcome::heldElsewhere : Outcome::notLockable;
    }

private:
    int descriptor_ = -1;
};

// The folders this process holds. The lock belongs to one open descriptor, so
// a second descriptor of the same folder in this process would find it taken:
// a nested holder counts in here instead.
struct HeldFolder {
    FileIdentity identity;
    FolderDescriptor descriptor;
    int holders = 0;
};

struct HeldFolders {
    std::mutex mutex;
    std::vector<HeldFolder> folders;

    HeldFolder* find(const FileIdentity& identity) {
        const auto found = std::find_if(folders.begin(), folders.end(),
                                        [&](const HeldFolder& folder) { return folder.identity == identity; });
        return found == folders.end() ? nullptr : &*found;
    }
};

HeldFolders& heldFolders() {
    static HeldFolders held;
    return held;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
    FolderDescriptor descriptor(folder);
    const std::optional<FileIdentity> identity = descriptor.identity();
    if (!identity) return;
    HeldFolders& held = heldFolders();
    // Held across the lookup and the flock, so a second thread locking the same folder finds the
    // entry and counts, instead of getting heldElsewhere.
    const std::lock_guard guard(held.mutex);
    if (HeldFolder* holding = held.find(*identity)) {
        ++holding->holders;
        held_ = identity;
        return;
    }
    switch (descriptor.lockExclusively()) {
        case FolderDescriptor::Outcome::locked:
            // The descriptor moves into the list so the lock outlives this constructor; left here,
            // it would close on return and release the lock.
            held.folders.push_back({*identity, std::move(descriptor), 1});
            held_ = identity;
            break;
        case FolderDescriptor::Outcome::heldElsewhere:
            heldElsewhere_ = true;
            break;
        case FolderDescriptor::Outcome::notLockable:
            break;
    }
}

FolderLock::~FolderLock() {
    if (!held_) return;
    HeldFolders& held = heldFolders();
    const std::lock_guard guard(held.mutex);
    HeldFolder* holding = held.find(*held_);
    if (holding == nullptr || --holding->holders > 0) return;
    held.folders.erase(held.folders.begin() + (holding - held.folders.data()));
}

// The moved-from lock keeps no held_, so its destructor does not count down a second time.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : held_(std::exchange(other.held_, std::nullopt)), heldElsewhere_(other.heldElsewhere_) {}

}  // namespace common
