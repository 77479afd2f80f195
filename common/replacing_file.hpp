#pragma once
// A file written whole or not at all. The contents go into a new file under a
// temporary name in the target's own folder (one filesystem, so the rename is
// atomic), which takes the target's name in one rename once it is complete.
// Until then the target name is never opened, truncated, written through or
// unlinked: a failure, or an interrupt (the temporary file is registered with
// RemoveOnInterrupt), leaves whatever had the name as it was. A symbolic link
// under the name is replaced by the file, never written through; a name that
// exists as something else than a regular file or a link (a folder, a FIFO, a
// device, a socket) is never replaced: nothing is created at all.
#include <optional>
#include <string>

#include "common/interrupt_cleanup.hpp"
#include "common/platform.hpp"

namespace common {

class ReplacingFile {
public:
    // Creates the temporary file beside `target`, with the permissions a
    // plain create would give it. Not open when the target name may not be
    // replaced or the temporary file cannot be made; nothing is created then.
    explicit ReplacingFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    // Where the contents are written; open until commit.
    RawFile& file() { return file_; }
    const std::string& target() const { return target_; }

    // Closes the file and renames it over the target. False when the target
    // name has become something that may not be replaced, or the rename
    // fails: the temporary file is then removed and the target left as it is.
    bool commit();

    // True when `path` is missing, a regular file or a symbolic link.
    static bool mayReplace(const std::string& path);

private:
    std::string target_;
    RawFile file_;
    // Holds the temporary name; set once the file exists.
    std::optional<RemoveOnInterrupt> temporary_;
    bool committed_ = false;
};

}  // namespace common
