/*
 * Holds console text in pending_ and sends it to the output stream at once when that stream is a
 * terminal, otherwise once 64 KiB has gathered, before each prompt's read and when the Console is
 * destroyed. The arguments after the program name are kept as strings; argumentOrPrompt returns
 * one when it was given, or else prompts and reads a reply line from standard input through
 * input_, stopping the run with RunStop at end of input.
 */
#include "common/console.hpp"

#include <unistd.h>

#include <cstdio>

#include "common/edit_format.hpp"
#include "common/list_input.hpp"
#include "common/run_stop.hpp"

namespace common {

namespace {
constexpr std::size_t kFlushThreshold = 1 << 16;
}

Console::Console(int argc, char** argv, std::FILE* output)
    : output_(output), showEachLine_(::isatty(::fileno(output)) == 1), input_(0, "standard input") {
    for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
}

// Without this flush, text still held for a pipe or file would be lost when the Console goes away.
Console::~Console() { flush(); }

std::string Console::argumentOrPrompt(int n, std::string_view promptText, ReplyKind kind) {
    if (argumentCount() >= n) return argument(n);
    blankLine();
    return prompt(promptText, kind);
}

std::string Console::prompt(std::string_view promptText, ReplyKind kind) {
    write(promptText);
    // The prompt must be out before the read blocks, or a piped run would wait on a question
    // nobody sees.
    flush();
    std::string_view reply;
    if (!input_.next(reply)) {
        throw RunStop("no reply on standard input to \"" + std::string(promptText) + "\"");
    }
    if (kind == ReplyKind::wholeLine) return std::string(reply);
    // A list-directed read takes a line of blanks as separators only and goes
    // on with the next line until it meets an item.
    while (reply.find_first_not_of(" \t") == std::string_view::npos) {
        if (!input_.next(reply)) {
            throw RunStop("no reply on standard input to \"" + std::string(promptText) + "\"");
        }
    }
    return firstListName(reply);
}

void Console::write(std::string_view text) {
    pending_.append(text);
    sendWhenDue();
}

void Console::line(std::string_view text) {
    pending_.append(text);
    pending_.push_back('\n');
    sendWhenDue();
}

void Console::blankLine() { line(""); }

void Console::listLine(std::string_view text) {
    pending_.push_back(' ');
    line(text);
}

// For example listLine("Stations", 42) writes " Stations", then 42 right-aligned in 12 columns,
// then a line end.
void Console::listLine(std::string_view text, std::int32_t value) {
    pending_.push_back(' ');
    pending_.append(text);
    line(listInteger(value));
}

void Console::usageBlock(std::string_view usageLine) {
    blankLine();
    listLine(" Command line usage : ");
    listLine(usageLine);
    blankLine();
}

void Console::flush() {
    if (!pending_.empty()) {
        std::fwrite(pending_.data(), 1, pending_.size(), output_);
        pending_.clear();
    }
    // The stream is flushed even with nothing pending, so the stdio buffer is emptied too.
    std::fflush(output_);
}

void Console::sendWhenDue() {
    if (showEachLine_ || pending_.size() >= kFlushThreshold) flush();
}

std::string listInteger(std::int32_t value) { return formatI(value, 12); }

}  // namespace common
