#pragma once
// The console front end that all five programs share.
//
// Everything a program shows goes to standard output through this class, byte
// for byte. At a terminal every line is shown when it is written, so that a
// working run never looks hung. To a pipe or a file the text is held in a
// buffer and sent when the buffer is full, before every read of the console,
// before every step that can take long (showProgress) and at the end. Lines
// written "as list items" begin with one blank; an integer item stands
// right-aligned in 12 columns after the text before it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_reader.hpp"

namespace common {

enum class ReplyKind {
    listItem,   // the first list item of the typed line (a name)
    wholeLine,  // the typed line as it stands
};

class Console {
public:
    // `argc`/`argv` as main() gets them; argv[0] is the program name. The
    // text goes to `output` (not owned), standard output in a run.
    Console(int argc, char** argv, std::FILE* output = stdout);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Number of arguments after the program name.
    int argumentCount() const { return static_cast<int>(arguments_.size()); }
    // Argument n, counted from 1, as given.
    const std::string& argument(int n) const { return arguments_.at(static_cast<std::size_t>(n - 1)); }

    // Argument n when at least n arguments were given; otherwise a blank line,
    // the prompt (no line end) and the reply read from standard input. A list
    // item reply skips lines that hold only blanks, as a list-directed read
    // does. At the end of standard input the run stops (RunStop, exit status 1).
    std::string argumentOrPrompt(int n, std::string_view prompt, ReplyKind kind);
    // Only the prompt and reply (the caller decides whether to ask).
    std::string prompt(std::string_view prompt, ReplyKind kind);

    void write(std::string_view text);      // as it stands, no line end
    void line(std::string_view text);       // text and a line end
    void blankLine();
    void listLine(std::string_view text);   // " " + text
    // " " + text + the integer right-aligned in 12 columns.
    void listLine(std::string_view text, std::int32_t value);
    // A blank line, " Command line usage : " and the usage line as list items,
    // and a blank line.
    void usageBlock(std::string_view usageLine);
    void flush();
    // Called before a step that can take long (a pass over the data, a
    // gridding call): whatever the output, everything written so far is shown.
    void showProgress() { flush(); }

private:
    void sendWhenDue();

    std::vector<std::string> arguments_;
    std::FILE* output_;
    bool showEachLine_;  // the output is a terminal
    std::string pending_;
    LineReader input_;
};

// The text of an integer written as a list item: right-aligned in 12 columns.
std::string listInteger(std::int32_t value);

}  // namespace common
