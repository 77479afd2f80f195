#include "common/process_start.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "common/diagnostic.hpp"

namespace common {

namespace {

bool isClosed(int descriptor) { return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF; }

// The lowest free descriptor is the one asked for, since those below it are
// open by now; a descriptor that comes out elsewhere is moved there.
bool openNullOn(int descriptor) {
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened < 0) return false;
    if (opened == descriptor) return true;
    const bool moved = ::dup2(opened, descriptor) == descriptor;
    ::close(opened);
    return moved;
}

}  // namespace

bool prepareProcessStart(std::string_view programName) {
    bool standardDescriptorsOpen = true;
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (isClosed(descriptor) && !openNullOn(descriptor)) standardDescriptorsOpen = false;
    }
    ::signal(SIGXFSZ, SIG_IGN);
    if (!standardDescriptorsOpen) {
        writeDiagnostic(programName, "a closed standard input, output or error cannot be given /dev/null");
    }
    return standardDescriptorsOpen;
}

}  // namespace common
