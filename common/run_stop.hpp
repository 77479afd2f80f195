#pragma once
// How a program run ends early: a stage throws RunStop, which unwinds to main,
// so that every open output is flushed and closed by its destructor on the way.
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace common {

class RunStop : public std::exception {
public:
    // `diagnostic` goes to standard error (nothing when empty); the console
    // text that the program shows for a stop is written before throwing.
    explicit RunStop(std::string diagnostic, int exitStatus = 1)
        : diagnostic_(std::move(diagnostic)), exitStatus_(exitStatus) {}
    // The whole text, NUL bytes from an input included (what() ends at the
    // first of them).
    const std::string& diagnostic() const { return diagnostic_; }
    const char* what() const noexcept override { return diagnostic_.c_str(); }
    int exitStatus() const { return exitStatus_; }

private:
    std::string diagnostic_;
    int exitStatus_;
};

// Prepares the process first (prepareProcessStart: closed standard
// descriptors, file size limits), then runs a program's routine and turns its
// end into an exit status: 0 for a normal return, the RunStop's status (with
// its diagnostic on standard error) for a stop, 1 with a message for any other
// exception. Standard output is flushed in every case.
// `programName` prefixes every line the run adds on standard error.
int runProgram(const char* programName, const std::function<int()>& routine);

}  // namespace common
