#pragma once
// The run's temporary files in the working folder, the point data file and
// the model layer file, are deleted at the end of every run: a normal end, a
// stop, and an interrupting signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) alike.
#include "common/interrupt_cleanup.hpp"
#include "vosklar/model_layer_file.hpp"
#include "vosklar/raster_pass.hpp"

namespace vosklar {

// Made just before the first of the files is created.
class TemporaryFiles {
public:
    void removeAll() {
        pointData_.remove();
        modelLayers_.remove();
    }

private:
    common::RunTemporaryFile pointData_{kPointDataFileName};
    common::RunTemporaryFile modelLayers_{kModelLayerFileName};
};

}  // namespace vosklar
