#pragma once
// The one rule that keeps every input intact: an output is never created over
// a file that the run still has to read (or has made and keeps), nor under one
// of the suite's fixed names, which the programs and the gridding library
// write on their own: the temporary files, and the log "minc.log" that every
// gridding call rewrites.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform.hpp"  // sameFile, FileIdentity

namespace common {

// True when `path` names, in the working folder, a file that the suite writes
// there under a fixed name: "tmpdat.tmp", "tmpmod.tmp", the gridding
// library's "~minc??.tmp" files or its log "minc.log".
bool isFixedTemporaryName(const std::string& path);

enum class OutputKind {
    named,      // named by the user (or built from a user's name): may take no fixed name
    temporary,  // one of the suite's own fixed-name files (a temporary file, "minc.log")
};

// Why `output` may not be created while `inputs` are still to be read (or,
// for an output written earlier in the run, still to be kept); empty when it
// may. The text names both files.
std::string outputClash(const std::string& output, std::span<const std::string> inputs,
                        OutputKind kind = OutputKind::named);
std::string outputClash(const std::string& output, std::initializer_list<std::string> inputs,
                        OutputKind kind = OutputKind::named);

// Stops the run (RunStop, exit status 1) with outputClash's text when there
// is one; nothing has been created at that point.
void requireDistinctOutput(const std::string& output, std::span<const std::string> inputs,
                           OutputKind kind = OutputKind::named);
void requireDistinctOutput(const std::string& output, std::initializer_list<std::string> inputs,
                           OutputKind kind = OutputKind::named);

// The files that a run's later outputs may not replace: the inputs it reads,
// and the outputs it has made and keeps. Each is identified when it is added
// (a name that leads to no file then is not kept), so that checking an output
// against many of them costs one look-up of the output alone. Only files that
// stay while the run goes on belong here: the identity of a deleted file may
// come back for a new one.
class KeptFiles {
public:
    KeptFiles() = default;
    explicit KeptFiles(std::span<const std::string> names);

    void add(const std::string& name);
    void add(const std::string& name, const FileIdentity& identity);

    // outputClash's text when `output` leads to a kept file; empty when it
    // may be made.
    std::string clash(const std::string& output) const;

private:
    struct KeptFile {
        std::string name;
        FileIdentity identity;
    };
    std::vector<KeptFile> files_;
};

}  // namespace common
