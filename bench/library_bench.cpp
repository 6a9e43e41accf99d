// SPDX-License-Identifier: MIT
// The cost of one call of the public interface: a sentence through Session::translate,
// whole text and through the callbacks, each call a complete translation (the memory test,
// the opening and closing written) as a program run's job is. The tables are filled on the
// session's first call of a style and reused by the calls that follow.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

#include <verbalix/verbalix.hpp>

namespace {

// 60 characters, with phrases and words that both styles rewrite.
constexpr std::string_view kSentence =
    "It was late and you have a bald friend, I think, who is old.";
static_assert(kSentence.size() == 60);

const verbalix::Options kFixed{verbalix::LineEnd::crLf, verbalix::ClockTime{12, 34, 56, 78}};

void wholeText(benchmark::State& state, verbalix::Style style) {
    verbalix::Session session(1);
    for (auto _ : state) {
        verbalix::Result<std::string> text = session.translate(style, kSentence, kFixed);
        if (!text) state.SkipWithError("translation failed");
        benchmark::DoNotOptimize(text);
    }
}

void streamed(benchmark::State& state, verbalix::Style style) {
    verbalix::Session session(1);
    std::size_t written = 0;
    const verbalix::Sink sink = [&written](const char*, std::size_t size) {
        written += size;
        return 0;
    };
    for (auto _ : state) {
        std::string_view rest = kSentence;
        const verbalix::Source source = [&rest](char* buffer, std::size_t size) -> std::ptrdiff_t {
            const std::size_t taken = std::min(size, rest.size());
            std::memcpy(buffer, rest.data(), taken);
            rest.remove_prefix(taken);
            return static_cast<std::ptrdiff_t>(taken);
        };
        if (!session.translate(style, source, sink, kFixed)) state.SkipWithError("failed");
    }
    benchmark::DoNotOptimize(written);
}

BENCHMARK_CAPTURE(wholeText, old, verbalix::Style::oldFashioned);
BENCHMARK_CAPTURE(wholeText, modern, verbalix::Style::modern);
BENCHMARK_CAPTURE(streamed, old, verbalix::Style::oldFashioned);
BENCHMARK_CAPTURE(streamed, modern, verbalix::Style::modern);

}  // namespace
