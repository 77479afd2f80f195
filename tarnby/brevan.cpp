#include "tarnby/brevan.hpp"

#include <string>
#include <vector>

#include "common/console.hpp"
#include "common/interrupt_cleanup.hpp"
#include "common/line_reader.hpp"
#include "common/output_guard.hpp"
#include "common/platform.hpp"
#include "common/run_stop.hpp"
#include "common/text_writer.hpp"
#include "common/working_folder.hpp"
#include "lumsk/minc.hpp"
#include "tarnby/model_header.hpp"
#include "tarnby/model_records.hpp"
#include "tarnby/profile_walk.hpp"
#include "tarnby/start_up.hpp"
#include "tarnby/xyz_rows.hpp"

namespace tarnby {

namespace {

// The xyz data file, the point data file and the gridding log are written
// over whatever has their names, so none may be the model or the topography
// file (nor may the xyz data file take a fixed name). All are checked before
// anything is opened: a clash stops the run with the inputs untouched and
// nothing created.
void requireOutputsApartFromInputs(const RunNames& names) {
    std::vector<std::string> inputs{names.model};
    if (names.hasTopography()) inputs.push_back(names.topo);
    common::requireDistinctOutput(names.output, inputs, common::OutputKind::named);
    common::requireDistinctOutput(kPointDataFileName, inputs, common::OutputKind::temporary);
    common::requireDistinctOutput(lumsk::kMincLogName, inputs, common::OutputKind::temporary);
}

}  // namespace

int brevan(int argc, char** argv) {
    // The gridder lives for the whole run: one of its counters carries over
    // from grid to grid.
    lumsk::Gridder gridder(lumsk::LibraryBuild::narrowOutline);
    return brevan(argc, argv, libraryMinc(gridder));
}

int brevan(int argc, char** argv, const MincCall& minc) {
    common::Console console(argc, argv);
    writeBanner(console);
    const RunNames names = obtainRunNames(console);

    ModelData model;
    model.kind = modelKindFromName(names.model);
    model.hasTopography = names.hasTopography();
    console.listLine(" Processing data file");
    requireOutputsApartFromInputs(names);
    // Held to the end of the run, before its files and the library's fixed
    // names are touched.
    const common::FolderLock workingFolder = common::holdWorkingFolder();

    common::TextWriter xyz;
    {
        common::LineReader modelFile(names.model);
        if (!modelFile.isOpen()) throw common::RunStop("cannot open model file '" + names.model + "'");
        xyz = common::TextWriter(names.output);
        if (!xyz.isOpen()) {
            throw common::RunStop("cannot create xyz data file '" + names.output + "'");
        }
        ModelHeader header = readModelHeader(modelFile, console);
        model.layers = std::move(header.layers);
        model.NSOUND = header.NSOUND;
        xyz.line(xyzHeaderLine(model.kind, model.hasTopography));
        if (model.hasTopography) model.TOPO = readTopography(names.topo, model.NSOUND, console);
        console.showProgress();
        readSoundings(modelFile, model, console);
    }

    // The point data file stays in the working folder after a run that ends
    // normally, its grids made or not; a run that stops, or is interrupted,
    // from here on removes it: it is no finished output then.
    common::RunTemporaryFile pointData(kPointDataFileName);
    console.showProgress();
    const WalkExtents extents = runProfileStage(model, xyz, console);
    // The xyz data file is finished: handed to the system before the long
    // gridding, so that an interruption there loses none of it.
    if (!xyz.flush()) throw common::RunStop("cannot write xyz data file '" + names.output + "'");
    std::vector<std::string> keptFiles{names.model, names.output};
    if (names.hasTopography()) keptFiles.push_back(names.topo);
    const bool allGridsMade = makeModelGrids(model, names.model, extents, console, minc, keptFiles);
    if (!xyz.close()) throw common::RunStop("cannot write xyz data file '" + names.output + "'");
    pointData.keep();
    return allGridsMade ? 0 : 1;
}

}  // namespace tarnby
