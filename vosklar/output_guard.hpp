#pragma once
// The files a run writes over whatever has their names (the xyz data file,
// the model layer file "tmpmod.tmp", the point data file "tmpdat.tmp" and the
// gridding log "minc.log") may never be a file the run reads: the list file
// or a station result file.
#include <array>
#include <string>

#include "lumsk/minc.hpp"
#include "vosklar/model_layer_file.hpp"
#include "vosklar/raster_pass.hpp"
#include "vosklar/run_settings.hpp"

namespace vosklar {

// The outputs with fixed names.
inline constexpr std::array<const char*, 3> kFixedOutputNames{kModelLayerFileName, kPointDataFileName,
                                                              lumsk::kMincLogName};

// Before anything is created: none of the four is the list file, and the
// xyz data file does not take a fixed name of the suite. Stops the run
// (RunStop naming both files) on a clash.
void requireOutputsApartFromList(const RunSettings& settings);

// Before a station result file is read: none of the four is that file. The
// xyz data file is made after the last station, so a clash found here stops
// the run before it exists.
void requireOutputsApartFromResult(const RunSettings& settings, const std::string& resultPath);

}  // namespace vosklar
