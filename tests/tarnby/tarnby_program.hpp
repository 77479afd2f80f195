#pragma once
// The tarnby binary the end-to-end tests run, and the console text every run
// starts with.
#include <string>

namespace tarnby_tests {

inline const std::string kProgram = PROGRAM_DIR "/tarnby/tarnby";

inline const std::string kBanner =
    " This program reads an EM1DFM model data file\n"
    " and converts it to a standard xyz data file. \n"
    "\n"
    "  Command line usage : \n"
    "    tarnby infile outfile {topo}\n"
    "\n";

}  // namespace tarnby_tests
