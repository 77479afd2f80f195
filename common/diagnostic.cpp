/*
 * Writes diagnostic lines on standard error, each with its control bytes escaped and flushed at
 * once. A name set once for the process prefixes the lines of the one-argument form.
 */
#include "common/diagnostic.hpp"

#include <cstdio>

namespace common {

std::string escapeControlBytes(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\t': shown += "\\t"; break;
            case '\r': shown += "\\r"; break;
            case '\n': shown += "\\n"; break;
            default:
                // Other control bytes and DEL become \x and two lowercase hex digits: byte 0x1b
                // gives "\x1b".
                if (byte < 0x20 || byte == 0x7f) {
                    shown += "\\x";
                    shown.push_back(kHex[byte >> 4]);
                    shown.push_back(kHex[byte & 0xf]);
                } else {
                    shown.push_back(c);
                }
        }
    }
    return shown;
}

namespace {

// A function-local static exists before its first use, whatever the order of static
// initialization.
std::string& diagnosticProgram() {
    static std::string program;
    return program;
}

void writeLine(const std::string& line) {
    // The whole line goes out in one fwrite and is flushed at once.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void writeDiagnostic(std::string_view program, std::string_view text) {
    writeLine(std::string(program) + ": " + escapeControlBytes(text) + "\n");
}

void setDiagnosticProgram(std::string_view program) { diagnosticProgram() = program; }

void writeDiagnostic(std::string_view text) {
    const std::string& program = diagnosticProgram();
    // An empty name means no name was set, so no prefix is written.
    if (program.empty()) {
        writeLine(escapeControlBytes(text) + "\n");
    } else {
        writeDiagnostic(program, text);
    }
}

}  // namespace common
