#pragma once
// The run's temporary files in the working folder, the point data file and
// the model layer file, are deleted at the end of every run: a normal end, a
// stop, and an interrupting signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) alike.
#include "common/interrupt_cleanup.hpp"
#include "common/platform.hpp"
#include "vosklar/model_layer_file.hpp"
#include "vosklar/raster_pass.hpp"

namespace vosklar {

class TemporaryFiles {
public:
    // Made just before the first of the files is created.
    TemporaryFiles() {
        pointData_.arm();
        modelLayers_.arm();
    }
    ~TemporaryFiles() { removeAll(); }
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;

    // A file that is not there is no error.
    void removeAll() {
        common::deleteFile(kPointDataFileName);
        common::deleteFile(kModelLayerFileName);
        pointData_.disarm();
        modelLayers_.disarm();
    }

private:
    common::RemoveOnInterrupt pointData_{kPointDataFileName};
    common::RemoveOnInterrupt modelLayers_{kModelLayerFileName};
};

}  // namespace vosklar
