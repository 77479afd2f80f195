/*
 * Builds the two ends of a test console: the constructor opens a pipe or a raw pseudo-terminal,
 * keeps the reading end in readEnd_ and wraps the writing end in a stdio stream that fclose
 * releases. arrived() then drains whatever is waiting without blocking.
 */
#include "support/console_outlet.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace tests {

ConsoleOutlet::ConsoleOutlet(Kind kind) {
    const int writeEnd = kind == Kind::pipe ? openPipe() : openTerminal();
    if (writeEnd < 0) return;
    // Without O_NONBLOCK, arrived() would block on an empty pipe or terminal; when it cannot be
    // set no stream is made and stream() stays null.
    if (::fcntl(readEnd_, F_SETFL, O_NONBLOCK) == 0) stream_.reset(::fdopen(writeEnd, "w"));
    if (!stream_) ::close(writeEnd);
}

ConsoleOutlet::~ConsoleOutlet() {
    stream_.reset();
    if (readEnd_ >= 0) ::close(readEnd_);
}

std::string ConsoleOutlet::arrived() {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(readEnd_, buffer, sizeof buffer);
        // -1 (nothing waiting, or an error) or 0 (end of file) ends the drain.
        if (count <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

int ConsoleOutlet::openPipe() {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    readEnd_ = ends[0];
    return ends[1];
}

int ConsoleOutlet::openTerminal() {
    readEnd_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // posix_openpt gives the side this object reads; the side opened by name below is the one the
    // console writes.
    if (readEnd_ < 0 || ::grantpt(readEnd_) != 0 || ::unlockpt(readEnd_) != 0) return -1;
    const char* name = ::ptsname(readEnd_);
    const int writeEnd = name == nullptr ? -1 : ::open(name, O_RDWR | O_NOCTTY);
    // Raw: the terminal passes every byte as it is (no CR before LF).
    termios settings{};
    if (writeEnd >= 0 && ::tcgetattr(writeEnd, &settings) == 0) {
        ::cfmakeraw(&settings);
        if (::tcsetattr(writeEnd, TCSANOW, &settings) == 0) return writeEnd;
    }
    if (writeEnd >= 0) ::close(writeEnd);
    return -1;
}

}  // namespace tests
