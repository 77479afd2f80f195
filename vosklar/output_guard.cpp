/*
 * Stops the run when an output would name the file about to be read; both public checks share one
 * helper, differing only in that input.
 */
#include "vosklar/output_guard.hpp"

#include "common/output_guard.hpp"

namespace vosklar {

namespace {

void requireOutputsApartFrom(const RunSettings& settings, const std::string& input) {
    common::requireDistinctOutput(settings.outputName, {input}, common::OutputKind::named);
    // Fixed names are checked as temporary outputs, the xyz data file as a named one.
    for (const char* name : kFixedOutputNames) {
        common::requireDistinctOutput(name, {input}, common::OutputKind::temporary);
    }
}

}  // namespace

void requireOutputsApartFromList(const RunSettings& settings) {
    requireOutputsApartFrom(settings, settings.listFileName);
}

void requireOutputsApartFromResult(const RunSettings& settings, const std::string& resultPath) {
    requireOutputsApartFrom(settings, resultPath);
}

}  // namespace vosklar
