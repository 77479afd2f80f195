#include "common/replacing_file.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace common {

namespace {

// Tries at unique temporary names; each one is new to the folder unless
// another file already took it.
constexpr int kNameAttempts = 100;
// The part of the target's name kept in the temporary name, so that the
// temporary name stays within the longest name a folder entry may have.
constexpr std::size_t kKeptNameBytes = 200;

// Holds back every signal for its lifetime: creating or removing the
// temporary file and noting it for the interrupt clean-up happen as one step,
// so that an interrupt neither leaves a file the clean-up does not know nor
// makes it remove a name that this writer did not create.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_{};
};

// A well-mixed 64-bit value that differs between calls and processes.
std::uint64_t uniqueBits() {
    static std::atomic<std::uint64_t> counter{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t x = (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
                      (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                      (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// ".<name>.partXXXXXX" in the target's folder: hidden, and never one of the
// suite's fixed temporary names, none of which starts with a dot.
std::string temporaryNameBeside(const std::string& target) {
    static constexpr std::string_view kLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string name = ".";
    name += nameOf(target).substr(0, kKeptNameBytes);
    name += ".part";
    std::uint64_t bits = uniqueBits();
    for (int k = 0; k < 6; ++k, bits /= kLetters.size()) name += kLetters[bits % kLetters.size()];
    return joinPath(folderOf(target), name);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
    if (nameOf(target_).empty() || !mayReplace(target_)) return;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        try {
            temporary_.emplace(temporaryNameBeside(target_));
        } catch (const std::length_error&) {
            return;  // no slot left for the interrupt clean-up: better no file than one it would leave
        }
        int error = 0;
        {
            const SignalsHeld held;
            file_ = RawFile::createExclusive(temporary_->path());
            error = errno;
            if (file_.isOpen()) {
                temporary_->arm();
                return;
            }
        }
        temporary_.reset();
        if (error != EEXIST) return;
    }
}

ReplacingFile::~ReplacingFile() {
    file_.close();
    if (!temporary_ || committed_) return;
    const SignalsHeld held;
    ::unlink(temporary_->path().c_str());
    temporary_->disarm();
}

bool ReplacingFile::commit() {
    if (!file_.isOpen()) return false;
    file_.close();
    // Checked again: the name may have changed while the file was written.
    if (!mayReplace(target_)) return false;
    const SignalsHeld held;
    if (::rename(temporary_->path().c_str(), target_.c_str()) != 0) return false;
    temporary_->disarm();
    committed_ = true;
    return true;
}

bool ReplacingFile::mayReplace(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT;
    return S_ISREG(status.st_mode) || S_ISLNK(status.st_mode);
}

}  // namespace common
