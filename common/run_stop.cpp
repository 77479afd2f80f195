/*
 * Runs a program's routine under the suite's exit policy, turning a normal return, a RunStop or
 * another standard exception into an exit status and diagnostic.
 */
#include "common/run_stop.hpp"

#include "common/diagnostic.hpp"
#include "common/process_start.hpp"

#include <cstdio>
#include <exception>
#include <new>

namespace common {

int runProgram(const char* programName, const std::function<int()>& routine) {
    setDiagnosticProgram(programName);
    if (!prepareProcessStart(programName)) return 1;
    // Status starts at 1, so the bad_alloc and other-exception paths, which never set it, end with
    // 1.
    int status = 1;
    try {
        status = routine();
    } catch (const RunStop& stop) {
        if (!stop.diagnostic().empty()) writeDiagnostic(programName, stop.diagnostic());
        status = stop.exitStatus();
    } catch (const std::bad_alloc&) {
        writeDiagnostic(programName, "out of memory");
    } catch (const std::exception& error) {
        writeDiagnostic(programName, error.what());
    }
    // The flush happens on every path before the status returns.
    std::fflush(stdout);
    return status;
}

}  // namespace common
