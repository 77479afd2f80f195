/*
 * Reads an obs and a prd data file in lockstep, sounding by sounding, for brevan's two passes.
 * Each pass reads the sounding counts, then for each sounding its two sounding lines. For as many
 * frequencies as the prd sounding line lists, it reads a frequency line, a transmitter line and a
 * data line from each file. The first pass checks counts, positions and transmitter counts, and
 * fills the frequency table with frequencies and component letters. The second pass looks each
 * frequency up in that table, fills the value rows, computes residuals and writes one xyz row per
 * sounding. Any inconsistency ends the run with a RunStop naming the cause.
 */
#include "pellack/passes.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "common/list_input.hpp"
#include "common/run_stop.hpp"
#include "pellack/data_line.hpp"
#include "pellack/residuals.hpp"

namespace pellack {

namespace {

// Observed and predicted positions of a sounding may differ by this much.
constexpr float kPositionTolerance = 1.0f;

// Prefix for stop messages: the reader's path and current line number.
std::string where(const DataFileReader& file) {
    return file.path() + ", line " + std::to_string(file.lineNumber());
}

void readSoundingCounts(DataFileReader& observed, DataFileReader& predicted, std::int32_t& observedCount,
                        common::Console& console) {
    // Only the obs count is kept; the prd count is read just to check that the two agree.
    observed.readCount(observedCount);
    console.listLine(" Number of soundings : ", observedCount);
    std::int32_t predictedCount = 0;
    predicted.readCount(predictedCount);
    if (predictedCount != observedCount) {
        console.listLine(" The number of soundings are not consistent : ", predictedCount);
        throw common::RunStop("the obs data file has " + std::to_string(observedCount) +
                              " soundings, the prd data file " + std::to_string(predictedCount));
    }
}

// Both files' sounding lines; the predicted file's frequency count is the
// one that governs the sounding in both files.
std::int32_t readSoundingLines(DataFileReader& observed, DataFileReader& predicted, RunState& state) {
    observed.readSounding(state.observedSounding);
    predicted.readSounding(state.predictedSounding);
    // The obs sounding's own frequency count stays in state, where readFrequencyInStep compares
    // against it.
    return state.predictedSounding.frequencyCount;
}

void checkLocation(const RunState& state, std::int32_t sounding, common::Console& console) {
    const SoundingLine& obs = state.observedSounding;
    const SoundingLine& prd = state.predictedSounding;
    // Each coordinate is tested on its own. A sounding 0.8 off in x and 0.8 off in y still passes,
    // since neither difference exceeds 1.0.
    if (std::fabs(obs.x - prd.x) > kPositionTolerance || std::fabs(obs.y - prd.y) > kPositionTolerance) {
        console.listLine(" The location of the sounding is not consistent : ", sounding);
        throw common::RunStop("sounding " + std::to_string(sounding) +
                              " lies at different places in the obs and prd data files");
    }
}

// The frequency-table entry of the frequency just read.
int placeFrequency(RunState& state, const DataFileReader& observed, common::Console& console) {
    // Any transmitter count other than 1, including 0, stops the run.
    if (state.frequency.transmitterCount != 1) {
        console.listLine(" This program cannot handle multiple Tx");
        throw common::RunStop(where(observed) + ": " + std::to_string(state.frequency.transmitterCount) +
                              " transmitters for one frequency");
    }
    // An empty result means the frequency is new and the table is already full.
    const std::optional<int> placed = state.table.place(state.frequency.frequency);
    if (!placed) {
        throw common::RunStop(where(observed) + ": more than " + std::to_string(kMaxFrequencies) +
                              " different frequencies in the data files");
    }
    return *placed;
}

// The predicted file's frequency count governs both files. When it is the
// larger, the reads of the observed file run on into its next sounding, and
// whatever they stumble on there is only a symptom: the stop names the cause.
template <typename ReadFrequency>
void readFrequencyInStep(const DataFileReader& observed, const DataFileReader& predicted, const RunState& state,
                         std::int32_t sounding, std::int32_t frequency, ReadFrequency read) {
    const std::int32_t observedCount = state.observedSounding.frequencyCount;
    // While the obs sounding still has this frequency, the files are in step, and any failure
    // passes on as the reader raised it.
    if (frequency <= observedCount) {
        read();
        return;
    }
    // For example, prd lists 4 frequencies and obs only 3. At frequency 4 the obs reads run into
    // the next sounding, and any RunStop they raise is replaced by one that gives both counts.
    try {
        read();
    } catch (const common::RunStop&) {
        throw common::RunStop("sounding " + std::to_string(sounding) + ": the prd data file " + predicted.path() +
                              " lists " + std::to_string(state.predictedSounding.frequencyCount) +
                              " frequencies, the obs data file " + observed.path() + " only " +
                              std::to_string(observedCount));
    }
}

void takeValues(DataFileReader& file, DataRole role, ValueRow& row, common::Console& console) {
    const std::string_view line = file.readDataLine();
    // The role tells takeDataLine whether the values go in as observed or as predicted.
    const DataLineResult result = takeDataLine(line, role, row);
    switch (result.status) {
        case DataLineStatus::ok:
            return;
        case DataLineStatus::noTypeLetter:
            console.listLine(" The data line was not valid");
            throw common::RunStop(where(file) + ": the data line has no B, I or Q component letter");
        case DataLineStatus::tooFewValues:
            throw common::RunStop(where(file) + ": the data line holds fewer values than its " +
                                  "component letter needs");
        case DataLineStatus::badValue:
            // A bad value is reported with its path, line and the offending token.
            throw common::RunStop(common::InputError{file.path(), file.lineNumber(),
                                                     std::string(result.token), "not a number"}
                                      .describe());
    }
}

}  // namespace

void firstPass(DataFileReader& observed, DataFileReader& predicted, RunState& state,
               common::Console& console) {
    std::int32_t soundingCount = 0;
    // The loop runs over the obs count, which has just been checked against the prd count.
    readSoundingCounts(observed, predicted, soundingCount, console);
    for (std::int32_t sounding = 1; sounding <= soundingCount; ++sounding) {
        const std::int32_t frequencyCount = readSoundingLines(observed, predicted, state);
        // Only the first sounding's position is kept here; the second pass overwrites position.x
        // and y for every sounding.
        if (sounding == 1) {
            state.position.firstX = state.observedSounding.x;
            state.position.firstY = state.observedSounding.y;
        }
        // Positions are checked only in this pass; the second pass reads the same lines after the
        // rewind.
        checkLocation(state, sounding, console);
        for (std::int32_t k = 1; k <= frequencyCount; ++k) {
            readFrequencyInStep(observed, predicted, state, sounding, k, [&] {
                observed.readFrequency(state.frequency);
                // Each obs line read is matched by skipping one prd line, which keeps both files
                // on the same line.
                predicted.skipLine();
                const int index = placeFrequency(state, observed, console);
                // The transmitter line is read but its Z value is the second
                // pass's business: a sounding without frequencies shows the Z
                // of the sounding before it, 0.0 for the first one.
                float unusedZ = 0.0f;
                observed.readTransmitter(state.transmitterFirst, unusedZ);
                predicted.skipLine();
                // Only the data line's component letter is needed here; its values are taken in
                // the second pass.
                state.table.noteTypeLetter(index, findTypeLetter(observed.readDataLine()).letter);
                predicted.skipLine();
            });
        }
    }
}

void secondPass(DataFileReader& observed, DataFileReader& predicted, RunState& state,
                XyzOutput& output, common::Console& console) {
    std::int32_t soundingCount = 0;
    // The counts are read again after the rewind only to move past them; the first pass has
    // already compared them.
    observed.readCount(soundingCount);
    std::int32_t unusedCount = 0;
    predicted.readCount(unusedCount);
    for (std::int32_t sounding = 1; sounding <= soundingCount; ++sounding) {
        const std::int32_t frequencyCount = readSoundingLines(observed, predicted, state);
        state.position.x = state.observedSounding.x;
        state.position.y = state.observedSounding.y;
        // Every row is first marked absent, so a frequency missing from this sounding is not shown
        // with an earlier sounding's values.
        for (ValueRow& row : state.values) row.present = false;
        for (std::int32_t k = 1; k <= frequencyCount; ++k) {
            readFrequencyInStep(observed, predicted, state, sounding, k, [&] {
                observed.readFrequency(state.frequency);
                predicted.skipLine();
                // The index comes from the table that the first pass filled from these same
                // frequency lines.
                ValueRow& row = state.values[static_cast<std::size_t>(state.table.find(state.frequency.frequency))];
                row.present = true;
                // Each frequency's transmitter line overwrites position.z, so the Z written is the
                // one from the sounding's last frequency.
                observed.readTransmitter(state.transmitterFirst, state.position.z);
                predicted.skipLine();
                // The obs and prd data lines fill the same row, one as observed values and one as
                // predicted values.
                takeValues(observed, DataRole::observed, row, console);
                takeValues(predicted, DataRole::predicted, row, console);
            });
        }
        // Residuals are worked out over as many rows as the table holds frequencies.
        setResiduals(state.values, state.table.count());
        // One row is written for each sounding, after all of its frequencies have been read.
        output.writeRow(state.position, state.table, state.values, console);
    }
}

}  // namespace pellack
