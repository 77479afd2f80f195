/*
 * Converts an EM1DFM obs file and its matching prd file into one xyz data file. The three file
 * names come from the command line or from prompts, and each input is checked for existence as
 * soon as its name is known. Both files are then read twice. The first pass builds the frequency
 * table that the header needs. After a rewind, the second pass writes one row per sounding through
 * the same RunState, which carries the table from one pass to the next.
 */
#include "pellack/brevan.hpp"

#include <string>

#include "common/console.hpp"
#include "common/output_guard.hpp"
#include "common/platform.hpp"
#include "common/run_stop.hpp"
#include "pellack/data_file_reader.hpp"
#include "pellack/passes.hpp"
#include "pellack/xyz_output.hpp"

namespace pellack {

namespace {

// The three file names gathered before any file is opened.
struct RunNames {
    std::string observed;
    std::string predicted;
    std::string xyz;
};

void writeBanner(common::Console& console) {
    console.line(" This program reads an EM1DFM obs and prd data files");
    console.line(" and converts them to standard xyz data format");
    console.usageBlock("   pellack obs prd outfile");
}

// An input name, tested for existence as soon as it is known.
std::string existingInputName(common::Console& console, int argument, const char* prompt,
                              const char* role) {
    // Argument 1 or 2 supplies the name when given; otherwise the reply to the prompt is used.
    std::string name = console.argumentOrPrompt(argument, prompt, common::ReplyKind::listItem);
    if (!common::fileExists(name)) {
        console.listLine(" that file does not exist");
        // The stop names the role and file, so it is clear which input was wrong.
        throw common::RunStop(std::string("the ") + role + " data file \"" + name + "\" does not exist");
    }
    return name;
}

RunNames obtainNames(common::Console& console) {
    RunNames names;
    // The obs name is checked before the prd name is asked for, so a bad first name ends the run
    // before the second prompt.
    names.observed = existingInputName(console, 1, " Enter name of the input obs file : ", "obs");
    names.predicted = existingInputName(console, 2, " Enter name of the input prd file : ", "prd");
    names.xyz = console.argumentOrPrompt(3, " Enter name of the output xyz data file : ",
                                         common::ReplyKind::listItem);
    return names;
}

}  // namespace

int brevan(int argc, char** argv) {
    common::Console console(argc, argv);
    writeBanner(console);
    const RunNames names = obtainNames(console);

    console.listLine(" Processing data file");
    DataFileReader observed(names.observed, "obs", console);
    DataFileReader predicted(names.predicted, "prd", console);
    // Both data files are read to the end of the run, after a rewind.
    common::requireDistinctOutput(names.xyz, {names.observed, names.predicted});
    XyzOutput output(names.xyz);

    RunState state;
    console.showProgress();
    firstPass(observed, predicted, state, console);
    // The header is written between the passes because it needs the complete frequency table,
    // which exists only after the first pass.
    output.writeHeader(state.table);
    // Both files go back to the start because secondPass reads the sounding counts again.
    observed.rewind();
    predicted.rewind();
    console.showProgress();
    secondPass(observed, predicted, state, output, console);
    output.close();
    return 0;
}

}  // namespace pellack
