/*
 * Checks that an output neither leads to a file the run still reads or keeps, nor takes one of the
 * suite's fixed names in the working folder. outputClash first compares the output with each input
 * by sameFile, then checks the fixed names for named outputs. requireDistinctOutput turns a
 * non-empty text into a RunStop. KeptFiles looks up each file's identity once, when it is added,
 * and compares only the output's identity against the stored ones.
 */
#include "common/output_guard.hpp"

#include <array>
#include <optional>

#include "common/platform.hpp"
#include "common/run_stop.hpp"

namespace common {

namespace {

// An empty folder part is a bare name, relative to the working folder; otherwise sameFile decides,
// so any path that leads to the working folder matches.
bool isWorkingFolder(const std::string& folder) { return folder.empty() || sameFile(folder, "."); }

std::string overwriteText(const std::string& output, const std::string& kept) {
    return "the output " + output + " would overwrite " + kept + ", which this run still needs";
}

}  // namespace

bool isFixedTemporaryName(const std::string& path) {
    // Only the name is matched; the folder is checked after a match, so "sub/tmpdat.tmp" is no
    // clash.
    static constexpr std::array<std::string_view, 4> kPatterns{"tmpdat.tmp", "tmpmod.tmp", "~minc??.tmp", "minc.log"};
    const std::string name = nameOf(path);
    for (const std::string_view pattern : kPatterns) {
        if (matchWildcard(pattern, name)) return isWorkingFolder(folderOf(path));
    }
    return false;
}

std::string outputClash(const std::string& output, std::span<const std::string> inputs, OutputKind kind) {
    for (const std::string& input : inputs) {
        // Inputs are checked for either kind, so even a temporary output may not replace an input.
        if (sameFile(output, input)) return overwriteText(output, input);
    }
    if (kind == OutputKind::named && isFixedTemporaryName(output)) {
        return "the output " + output +
               " has the name of a file that this suite writes on its own, which would replace it";
    }
    return {};
}

std::string outputClash(const std::string& output, std::initializer_list<std::string> inputs, OutputKind kind) {
    return outputClash(output, std::span<const std::string>(inputs.begin(), inputs.size()), kind);
}

void requireDistinctOutput(const std::string& output, std::span<const std::string> inputs, OutputKind kind) {
    std::string clash = outputClash(output, inputs, kind);
    if (!clash.empty()) throw RunStop(std::move(clash) + "; nothing was written to it");
}

void requireDistinctOutput(const std::string& output, std::initializer_list<std::string> inputs, OutputKind kind) {
    requireDistinctOutput(output, std::span<const std::string>(inputs.begin(), inputs.size()), kind);
}

KeptFiles::KeptFiles(std::span<const std::string> names) {
    for (const std::string& name : names) add(name);
}

void KeptFiles::add(const std::string& name) {
    // A name with no file is dropped now; a file created under it later is not protected.
    if (const std::optional<FileIdentity> identity = fileStatus(name).identity) add(name, *identity);
}

void KeptFiles::add(const std::string& name, const FileIdentity& identity) { files_.push_back({name, identity}); }

std::string KeptFiles::clash(const std::string& output) const {
    const std::optional<FileIdentity> identity = fileStatus(output).identity;
    // An output that does not exist yet cannot be a kept file.
    if (!identity) return {};
    for (const KeptFile& kept : files_) {
        if (kept.identity == *identity) return overwriteText(output, kept.name);
    }
    return {};
}

}  // namespace common
