#pragma once
// Where a test's console writes: a pipe, or a pseudo-terminal in raw mode.
// The test reads the other end without waiting, so what a read returns is
// exactly what had left the console at that moment.
#include <cstdio>
#include <memory>
#include <string>

namespace tests {

class ConsoleOutlet {
public:
    enum class Kind { pipe, terminal };

    explicit ConsoleOutlet(Kind kind);
    ~ConsoleOutlet();
    ConsoleOutlet(const ConsoleOutlet&) = delete;
    ConsoleOutlet& operator=(const ConsoleOutlet&) = delete;

    // The console's side; null when the outlet could not be made.
    std::FILE* stream() const { return stream_.get(); }
    // Everything that has come through since the last call.
    std::string arrived();

private:
    // Each returns the writing end, or -1.
    int openPipe();
    int openTerminal();

    int readEnd_ = -1;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream_{nullptr, &std::fclose};
};

}  // namespace tests
