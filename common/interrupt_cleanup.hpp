#pragma once
// Files that an interrupting signal removes before the process ends with it.
//
// While at least one RemoveOnInterrupt exists, SIGINT, SIGTERM, SIGHUP (a
// closed terminal or a dropped remote session) and SIGQUIT first unlink every
// armed file and then end the process with that signal, as they would have
// without the clean-up. The handler only unlinks names from a fixed table,
// resets the signal and raises it again: nothing else is safe inside a signal
// handler. A signal that the process ignores stays ignored, and the previous
// handlers come back when the last registration ends.
//
// Registrations nest freely (a program's own temporary files, and inside the
// same run the gridding library's), so each one owns a slot of its own. The
// programs are single-threaded: registrations are made and ended on one thread.
#include <cstddef>
#include <memory>
#include <string>

namespace common {

class RemoveOnInterrupt {
public:
    // Slots for files that may be armed at one time across the process.
    static constexpr std::size_t kMaxFiles = 32;

    // Registers `path` (unarmed): an interruption removes it only once armed.
    // Throws std::length_error when every slot is taken.
    explicit RemoveOnInterrupt(std::string path);
    ~RemoveOnInterrupt();
    RemoveOnInterrupt(const RemoveOnInterrupt&) = delete;
    RemoveOnInterrupt& operator=(const RemoveOnInterrupt&) = delete;

    // Armed just before the file is created, so that no interruption falls
    // between its creation and the note; disarmed once the file is removed,
    // renamed or handed over (a finished output the run keeps).
    void arm();
    void disarm();

    const std::string& path() const { return *path_; }

private:
    std::unique_ptr<std::string> path_;  // a fixed address for the handler's table
    std::size_t slot_;
};

// A fixed-name temporary file of a program run ("tmpdat.tmp", "tmpmod.tmp"),
// made just before the file is created: it is removed at the end of its
// scope, or earlier by remove(), and by an interrupting signal, unless the
// run keeps it. A file that is not there is no error.
class RunTemporaryFile {
public:
    explicit RunTemporaryFile(std::string path) : onInterrupt_(std::move(path)) { onInterrupt_.arm(); }
    ~RunTemporaryFile() { remove(); }
    RunTemporaryFile(const RunTemporaryFile&) = delete;
    RunTemporaryFile& operator=(const RunTemporaryFile&) = delete;

    void remove();
    // The file stays: neither the end of the scope nor a signal removes it.
    void keep();

private:
    RemoveOnInterrupt onInterrupt_;
    bool kept_ = false;
};

}  // namespace common
