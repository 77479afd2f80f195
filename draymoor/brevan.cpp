/*
 * Drives the draymoor conversion. The console front end supplies the input and output names, and a
 * LineReader feeds first the depth header and then the body. CdiOutputs receives the xyz rows and
 * per-line files, and RunStop ends the run on a missing or unreadable input or a header that ends
 * early.
 */
#include "draymoor/brevan.hpp"

#include <string>

#include "common/console.hpp"
#include "common/line_reader.hpp"
#include "common/platform.hpp"
#include "common/run_stop.hpp"
#include "draymoor/cdi_body.hpp"
#include "draymoor/cdi_rows.hpp"
#include "draymoor/depth_header.hpp"

namespace draymoor {

namespace {

struct RunNames {
    std::string input;
    std::string xyz;
};

RunNames frontEnd(common::Console& console) {
    console.line(" This program reads a Tempest CDI data file");
    console.line(" and converts it to a standard xyz data file. ");
    console.usageBlock("   draymoor infile outfil");
    RunNames names;
    names.input = console.argumentOrPrompt(1, " Enter name of the input file : ", common::ReplyKind::listItem);
    // The existence check runs before the output name is asked, so a missing input stops the run
    // without a second prompt.
    if (!common::fileExists(names.input)) {
        console.line(" that file does not exist");
        throw common::RunStop("the CDI data file \"" + names.input + "\" does not exist");
    }
    names.xyz = console.argumentOrPrompt(2, " Enter name of the output xyz data file : ",
                                         common::ReplyKind::listItem);
    return names;
}

// Every line header closes the line before and opens the next line data
// file; every data line gives one row per positive conductivity.
void convertBody(common::LineReader& lines, const DepthList& depths, CdiOutputs& outputs,
                 common::Console& console) {
    DataValues values;
    LineHeader header;
    std::string text;
    std::string_view line;
    while (lines.next(line)) {
        // Each line's file name and number go along so field readers can say where a bad value
        // sits.
        const FieldSource source{&lines.name(), lines.lineNumber()};
        switch (classifyBodyLine(line)) {
            case BodyLineKind::skipped:
                break;
            case BodyLineKind::lineHeader:
                outputs.finishLine(console);
                // Only header lines are copied with tabs turned to blanks. Data lines are read as
                // they stand.
                tabsToBlanks(line, text);
                readLineHeader(text, header, source);
                outputs.openLine(header.lineNumber, header.fileName);
                break;
            case BodyLineKind::data:
                // The data line is read against the depth count from the header, and the
                // conductivities then pair with the depth list.
                readDataLine(line, depths.count, values, source);
                outputs.writeRows(values.station, depths.depths.data(), values.conductivities.data(),
                                  depths.count, console);
                break;
        }
    }
}

void stopOnReadFailure(const common::LineReader& lines) {
    if (lines.failed()) throw common::RunStop("cannot read the CDI data file \"" + lines.name() + "\"");
}

}  // namespace

int brevan(int argc, char** argv) {
    common::Console console(argc, argv);
    const RunNames names = frontEnd(console);

    console.listLine(" Processing the data file");
    common::LineReader lines(names.input);
    // Opening can still fail after the existence check, for example through permissions.
    if (!lines.isOpen()) {
        throw common::RunStop("cannot open the CDI data file \"" + names.input + "\" for reading");
    }
    // The outputs are made only after the input opens, so a failed open creates no output files.
    CdiOutputs outputs(names.xyz, names.input);

    DepthList depths;
    const HeaderResult header = readDepthHeader(lines, depths, console);
    if (header == HeaderResult::endedEarly) {
        // A read failure is reported as such before the run is blamed on a short header.
        stopOnReadFailure(lines);
        outputs.close();
        throw common::RunStop("the CDI data file \"" + names.input +
                              "\" ends before its depth count and depth list are complete");
    }
    console.showProgress();
    convertBody(lines, depths, outputs, console);
    stopOnReadFailure(lines);
    // The input ends the run; the summary of the last line is not shown.
    outputs.close();
    // An invalid depth count lets the conversion finish but still ends with exit status 1.
    return header == HeaderResult::invalidCount ? 1 : 0;
}

}  // namespace draymoor
