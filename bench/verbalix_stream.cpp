// SPDX-License-Identifier: MIT
// verbalix_stream old|modern [changes]: standard input to standard output through the
// library's callback interface (read(2) and write(2) behind a Source and a Sink), seeded
// and clocked as bench/throughput.sh runs verbalix-cli, to set the two side by side. With
// `changes`, the translation's changes are found as well (translateWithChanges onto a
// ChangeSink); the output is the same and the changes are counted on stderr.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include <verbalix/verbalix.hpp>

int main(int argc, char** argv) {
    const bool changes = argc == 3 && std::string_view(argv[2]) == "changes";
    if ((argc != 2 && !changes) ||
        (std::string_view(argv[1]) != "old" && std::string_view(argv[1]) != "modern")) {
        std::fputs("usage: verbalix_stream old|modern [changes]\n", stderr);
        return 2;
    }
    const bool modern = std::string_view(argv[1]) == "modern";
    verbalix::Options options;
    if (modern) options.clock = verbalix::ClockTime{12, 34, 56, 78};
    verbalix::Session session(modern ? 0 : 1);
    const verbalix::Source source = [](char* buffer, std::size_t size) -> std::ptrdiff_t {
        for (;;) {
            const ssize_t got = ::read(0, buffer, size);
            if (got >= 0 || errno != EINTR) return got < 0 ? -errno : got;
        }
    };
    const verbalix::Sink sink = [](const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t wrote = ::write(1, data, size);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) return wrote < 0 ? errno : EIO;
            data += wrote;
            size -= static_cast<std::size_t>(wrote);
        }
        return 0;
    };
    const verbalix::Style style = modern ? verbalix::Style::modern : verbalix::Style::oldFashioned;
    std::size_t found = 0;
    const verbalix::ChangeSink changeSink = [&](std::string_view output,
                                                std::span<const verbalix::Change> spans) {
        found += spans.size();
        return sink(output.data(), output.size());
    };
    const verbalix::Status status =
        changes ? session.translateWithChanges(style, verbalix::Descriptor(0), changeSink, options)
                : session.translate(style, source, sink, options);
    if (changes) std::fprintf(stderr, "%zu changes\n", found);
    if (status) return 0;
    std::fprintf(stderr, "verbalix_stream: %s\n", status.error().message().c_str());
    return 1;
}
