// LineReader against a plain split of the same bytes. The input arrives in
// pieces whose sizes the fuzzer chooses (one datagram per read, over a
// sequenced-packet socket), so that lines and CR LF pairs straddle the reads
// wherever the fuzzer likes: the lines must come out the same whatever the
// pieces.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <string>
#include <thread>
#include <string_view>
#include <vector>

#include "common/line_reader.hpp"
#include "common/run_stop.hpp"
#include "fuzz_support.hpp"

namespace {

// Lines end in LF; the CRs just before the LF (or at the very end) belong to
// the line end; a last line without LF is still a line. A CR anywhere else
// ends a line in a lone CR, which the reader refuses (`refused` is set)
// instead of joining the lines it separates: `refusedLine` is the index of
// the first such line (the count of lines when there is none).
std::vector<std::string> expectedLines(std::string_view text, std::size_t& refusedLine) {
    std::vector<std::string> lines;
    refusedLine = std::string_view::npos;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        const std::size_t lastText = line.find_last_not_of('\r');
        line = line.substr(0, lastText == std::string_view::npos ? 0 : lastText + 1);
        if (line.find('\r') != std::string_view::npos) refusedLine = std::min(refusedLine, lines.size());
        lines.emplace_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    refusedLine = std::min(refusedLine, lines.size());
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte seeds the piece sizes (1 to 16 bytes), the rest is the text.
    const unsigned pieceSeed = data[0];
    const std::string_view text = fuzz::asText(data + 1, size - 1);

    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets) != 0) __builtin_trap();
    // A writer thread, because the socket holds only so many datagrams. When
    // the reader refuses a line it reads no further and closes its end: the
    // writer's next send then fails (without SIGPIPE) and the writer stops.
    // A writer that stopped early for any other reason would show as lines
    // missing on the reading side.
    std::thread writer([&] {
        std::size_t offset = 0;
        unsigned state = pieceSeed;
        while (offset < text.size()) {
            state = state * 1103515245u + 12345u;
            const std::size_t piece = std::min<std::size_t>(1 + (state >> 16) % 16, text.size() - offset);
            if (::send(sockets[1], text.data() + offset, piece, MSG_NOSIGNAL) != static_cast<ssize_t>(piece)) break;
            offset += piece;
        }
        ::close(sockets[1]);
    });

    std::size_t refusedLine = 0;
    const std::vector<std::string> expected = expectedLines(text, refusedLine);
    std::size_t count = 0;
    try {
        common::LineReader reader(sockets[0], "pieces");
        std::string_view line;
        while (reader.next(line)) {
            if (count >= refusedLine || line != expected[count]) __builtin_trap();
            ++count;
            if (reader.lineNumber() != static_cast<long>(count)) __builtin_trap();
        }
        if (refusedLine < expected.size() || count != expected.size() || reader.failed()) __builtin_trap();
    } catch (const common::RunStop&) {
        // Every line before the refused one was read.
        if (count != refusedLine || refusedLine == expected.size()) __builtin_trap();
    }
    ::close(sockets[0]);
    writer.join();
    return 0;
}
