/*
 * Keeps the call's temporary files by kind. Each kind has a fixed name in kNames and an
 * interrupt-removal guard, built unarmed by the constructor. create marks the kind by arming its
 * guard and setting its created flag, and only then creates the file. deleteAll deletes just the
 * kinds marked this way, then clears each flag and disarms each guard. The output check compares
 * the grid name, the log name and every temporary name with the point data file.
 */
#include "minc_files.hpp"

#include "common/output_guard.hpp"
#include "block_solve.hpp"
#include "mask_file.hpp"
#include "minc_log.hpp"
#include "point_sorting.hpp"
#include "radius_mask.hpp"

namespace lumsk {

namespace {

// Indexed by Kind, so the order here must match the enum's order.
constexpr std::array<const char*, MincTemporaryFiles::kindCount> kNames = {
    kGridRowFileName, kMaskFileName, kDataSortingFileName, kBlockFileName, kTemplateFileName, kRotationScratchName,
};

}  // namespace

MincTemporaryFiles::MincTemporaryFiles() {
    for (int kind = 0; kind < kindCount; ++kind) removeOnInterrupt_[kind].emplace(kNames[kind]);
}

const char* MincTemporaryFiles::name(Kind kind) { return kind >= 0 && kind < kindCount ? kNames[kind] : ""; }

void MincTemporaryFiles::noteCreated(Kind kind) {
    // Armed before the file exists, so that no interruption can fall between
    // its creation and the note.
    removeOnInterrupt_[kind]->arm();
    created_[kind] = true;
}

common::RawFile MincTemporaryFiles::create(Kind kind) {
    noteCreated(kind);
    return common::RawFile::createNew(name(kind));
}

void MincTemporaryFiles::deleteAll() {
    for (int kind = 0; kind < kindCount; ++kind) {
        // Clearing the flag makes a second deleteAll delete nothing.
        if (created_[kind]) common::deleteFile(kNames[kind]);
        created_[kind] = false;
        removeOnInterrupt_[kind]->disarm();
    }
}

bool mincOutputOverwritesInput(const std::string& gridName, const std::optional<std::string>& pointDataName) {
    std::span<const std::string> inputs;
    // With no point data name the span stays empty.
    if (pointDataName) inputs = std::span<const std::string>(&*pointDataName, 1);
    if (!common::outputClash(gridName, inputs, common::OutputKind::named).empty()) return true;
    if (!common::outputClash(kMincLogName, inputs, common::OutputKind::temporary).empty()) return true;
    for (const char* name : kNames) {
        if (!common::outputClash(name, inputs, common::OutputKind::temporary).empty()) return true;
    }
    return false;
}

}  // namespace lumsk
