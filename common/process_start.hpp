#pragma once
// What every program sets up before it does anything else, so that the way it
// was started cannot turn a failure silent or send console text into a file.
#include <string_view>

namespace common {

// Opens /dev/null on each of standard input, output and error that is closed,
// before anything else opens a file: otherwise the first file a run opens
// would take descriptor 1 (or 2), and console text written later would land
// in it. And ignores SIGXFSZ, so that a write past a file size limit fails
// like a write to a full disk (a short write, reported by the run) instead of
// ending the process without a word and leaving its temporary files. When a
// closed descriptor cannot be given /dev/null, says so on standard error for
// `programName` and returns false: the run must not go on.
bool prepareProcessStart(std::string_view programName);

}  // namespace common
