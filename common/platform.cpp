/*
 * Puts the suite's host services on top of POSIX calls. RawFile owns one descriptor, and every
 * read or write goes through transferAll, which retries EINTR and loops over short transfers. The
 * stat-based tests sort names into kinds and compare device and inode pairs. copyFile streams a
 * RawFile into a ReplacingFile that is committed only after every block is written. The path
 * helpers split and join on '/', and findFiles lists one folder, filters names with matchWildcard
 * and sorts both result lists.
 */
#include "common/platform.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "common/replacing_file.hpp"

namespace common {

namespace {

// Retries a transfer interrupted by a signal and completes short transfers,
// so a byte count comes back whole unless the file ends or fails.
template <typename Transfer>
std::int64_t transferAll(Transfer transfer, std::int64_t bytes) {
    std::int64_t done = 0;
    while (done < bytes) {
        // The callback gets the count already moved and the count still due, so the positional
        // variants can add `done` both to the buffer and to the file offset.
        const ssize_t n = transfer(done, static_cast<std::size_t>(bytes - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            // A failure after some bytes have moved reports that partial count instead of -1, so
            // callers see a short transfer.
            return done > 0 ? done : -1;
        }
        // Zero ends the loop early: asking for 10 bytes with 4 left in the file returns 4.
        if (n == 0) break;
        done += n;
    }
    return done;
}

int openDescriptor(const std::string& path, int flags) {
    int descriptor;
    do {
        // O_CLOEXEC keeps the descriptor out of programs the process executes, and the umask
        // filters 0666 when a file is created. Only EINTR is retried, so any other failure returns
        // -1 with errno set.
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

}  // namespace

RawFile::~RawFile() { close(); }

// The source is left at -1 so its destructor closes nothing.
RawFile::RawFile(RawFile&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }

RawFile& RawFile::operator=(RawFile&& other) noexcept {
    if (this != &other) {
        // The old descriptor is closed first so it is not leaked, and the self-check keeps a
        // self-move from closing the descriptor it would keep.
        close();
        descriptor_ = other.descriptor_;
        other.descriptor_ = -1;
    }
    return *this;
}

RawFile RawFile::create(const std::string& path) {
    return RawFile(openDescriptor(path, O_RDWR | O_CREAT | O_TRUNC));
}

RawFile RawFile::createNew(const std::string& path) {
    ::unlink(path.c_str());
    // The unlink result is ignored because a missing name is the usual case. If the name reappears
    // before the open, O_EXCL makes the open fail instead of reusing it.
    return createExclusive(path);
}

RawFile RawFile::createExclusive(const std::string& path) {
    // O_EXCL fails on any existing name, including a dangling symbolic link, so nothing is ever
    // opened through a link.
    return RawFile(openDescriptor(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW));
}

RawFile RawFile::openRead(const std::string& path) { return RawFile(openDescriptor(path, O_RDONLY)); }

RawFile RawFile::openReadWrite(const std::string& path) { return RawFile(openDescriptor(path, O_RDWR)); }

std::int64_t RawFile::read(void* data, std::int64_t bytes) {
    // A negative count or a closed handle returns -1 before any system call is made.
    if (descriptor_ < 0 || bytes < 0) return -1;
    char* target = static_cast<char*>(data);
    return transferAll([&](std::int64_t done, std::size_t count) { return ::read(descriptor_, target + done, count); },
                       bytes);
}

std::int64_t RawFile::write(const void* data, std::int64_t bytes) {
    if (descriptor_ < 0 || bytes < 0) return -1;
    const char* source = static_cast<const char*>(data);
    return transferAll(
        [&](std::int64_t done, std::size_t count) { return ::write(descriptor_, source + done, count); }, bytes);
}

std::int64_t RawFile::readAt(std::int64_t offset, void* data, std::int64_t bytes) {
    if (descriptor_ < 0 || bytes < 0 || offset < 0) return -1;
    char* target = static_cast<char*>(data);
    // pread takes its own offset, so the descriptor's current position is left where it was.
    return transferAll(
        [&](std::int64_t done, std::size_t count) { return ::pread(descriptor_, target + done, count, offset + done); },
        bytes);
}

std::int64_t RawFile::writeAt(std::int64_t offset, const void* data, std::int64_t bytes) {
    if (descriptor_ < 0 || bytes < 0 || offset < 0) return -1;
    const char* source = static_cast<const char*>(data);
    return transferAll(
        [&](std::int64_t done, std::size_t count) { return ::pwrite(descriptor_, source + done, count, offset + done); },
        bytes);
}

std::int64_t RawFile::seek(std::int64_t offset) {
    if (descriptor_ < 0 || offset < 0) return -1;
    // lseek returns the offset reached, or -1.
    return ::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET);
}

std::int64_t RawFile::size() const {
    struct stat status {};
    // fstat examines the open file itself, so the size holds even if the name was renamed or
    // removed.
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) return -1;
    return status.st_size;
}

void RawFile::close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        // Resetting to -1 makes a second close, and the destructor after an explicit close, do
        // nothing.
        descriptor_ = -1;
    }
}

FileStatus fileStatus(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // ENOTDIR covers a path like "notes.txt/x", where a component is no folder, and counts it
        // as missing.
        const bool absent = errno == ENOENT || errno == ENOTDIR;
        return {absent ? FileKind::missing : FileKind::other, std::nullopt};
    }
    // stat follows links, so a link to a regular file reports regular and carries the target's
    // identity.
    return {S_ISREG(status.st_mode) ? FileKind::regular : FileKind::other,
            FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)}};
}

bool sameFile(const std::string& first, const std::string& second) {
    const std::optional<FileIdentity> one = fileStatus(first).identity;
    // The check on `one` stops two unexaminable names from matching, since two empty optionals
    // would compare equal.
    return one && one == fileStatus(second).identity;
}

bool fileExists(const std::string& path) {
    struct stat status {};
    // This is true for anything that is not a folder, FIFOs and devices included. A dangling link
    // gives false.
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool directoryExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool deleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// The umask filters 0777. An existing folder makes this fail.
bool makeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

namespace {

bool copyContents(RawFile& source, RawFile& target) {
#ifdef AEM_FUZZ_SMALL_BLOCKS
    std::vector<char> block(4096);  // fuzzing builds copy in small blocks, so each input stays quick
#else
    // The single 1 MiB buffer is reused for every block.
    std::vector<char> block(1 << 20);
#endif
    for (;;) {
        const std::int64_t got = source.read(block.data(), static_cast<std::int64_t>(block.size()));
        if (got < 0) return false;
        if (got == 0) return true;
        // A short write counts as failure, so the target is never committed with missing bytes.
        if (target.write(block.data(), got) != got) return false;
    }
}

}  // namespace

bool copyFile(const std::string& from, const std::string& to) {
    RawFile source = RawFile::openRead(from);
    if (!source.isOpen()) return false;
    // The source is opened first, so a missing source fails before the identity comparison.
    if (sameFile(from, to)) return true;  // already in place: copying would only empty it
    ReplacingFile target(to);
    // The && order commits only after every block is written. On any failure the ReplacingFile
    // destructor removes the temporary file and the target is untouched.
    return target.isOpen() && copyContents(source, target.file()) && target.commit();
}

std::string joinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string path(folder);
    // Both "a" with "b" and "a/" with "b" give "a/b".
    if (path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

std::string folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // "/x" gives "/" rather than "", so a root path keeps its folder. "a/b/c" gives "a/b".
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string nameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::size_t firstDotOfName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // For "../models/x.y", rfind finds the slash at 9, the search starts at 10, and it returns 11.
    return path.find('.', slash == std::string_view::npos ? 0 : slash + 1);
}

bool matchWildcard(std::string_view pattern, std::string_view name) {
    // Iterative glob match with one backtrack point for the last "*": linear
    // enough for file names, and no recursion for hostile patterns.
    std::size_t p = 0, n = 0;
    // npos means no "*" has been seen yet, so a mismatch fails outright.
    std::size_t starPattern = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Records the star and first lets it match nothing.
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern + 1;
            // On a mismatch the last star swallows one more name character. "*.c" against "a.b.c"
            // retries at n=1, 2 and 3 until ".c" lines up at the end.
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars match the empty rest, so "abc*" matches "abc".
    return p == pattern.size();
}

FileSearch findFiles(std::string_view pattern) {
    const std::string folder = folderOf(pattern);
    const std::string namePattern = nameOf(pattern);
    FileSearch found;
    // A pattern with no folder searches the working folder.
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    // An unreadable folder gives empty lists, the same as no matches.
    if (directory == nullptr) return found;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (!matchWildcard(namePattern, name)) continue;
        // fileStatus follows links, so a link to a regular file lands in `files` and a dangling
        // link in `notRegular`.
        const bool regular = fileStatus(joinPath(folder, name)).kind == FileKind::regular;
        (regular ? found.files : found.notRegular).push_back(name);
    }
    ::closedir(directory);
    // readdir returns entries in no set order, so both lists are sorted bytewise to give stable
    // results.
    std::sort(found.files.begin(), found.files.end());
    std::sort(found.notRegular.begin(), found.notRegular.end());
    return found;
}

}  // namespace common
