// SPDX-License-Identifier: MIT
// The members of the C++ interface that also tell where the output differs from the
// input. Apart from session.cpp so that a program that never asks for the changes does not
// link the change finder, nor the diff library's start-up work that comes with it.
#include <cerrno>
#include <exception>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "changes/change_finder.h"
#include "changes/word_insertions.h"
#include "library/session_state.h"

namespace verbalix {

using namespace detail;

namespace {

// The core's spans as the interface gives them.
static_assert(static_cast<int>(SpanKind::replaced) == static_cast<int>(ChangeKind::replaced) &&
              static_cast<int>(SpanKind::insertedWord) ==
                  static_cast<int>(ChangeKind::insertedWord) &&
              static_cast<int>(SpanKind::insertedLine) ==
                  static_cast<int>(ChangeKind::insertedLine));

void convertSpans(std::span<const ChangeSpan> spans, std::vector<Change>& changes) {
    changes.clear();
    for (const ChangeSpan& span : spans) {
        changes.push_back({span.outputOffset, span.outputLength, span.inputOffset, span.inputLength,
                           static_cast<ChangeKind>(span.kind)});
    }
}

}  // namespace

Status Session::State::withChanges(Style style, JobFiles where, const Source* source,
                                   std::optional<std::uint64_t> sourceSize, const ChangeSink& sink,
                                   const Options& options) {
    int sinkError = 0;
    std::exception_ptr sinkThrew;
    std::vector<Change> changes;
    const auto settled = [&](std::string_view output, std::span<const ChangeSpan> spans) {
        if (sinkError != 0) return;
        try {
            convertSpans(spans, changes);
        } catch (const std::bad_alloc&) {
            sinkError = ENOMEM;
            return;
        }
        try {
            sinkError = sink(output, changes);
            if (sinkError < 0) sinkError = EIO;
        } catch (...) {
            sinkThrew = std::current_exception();
            sinkError = EIO;
        }
    };
    ChangeFinder finder(
        settled, style == Style::modern ? modernWordInsertions() : oldFashionedWordInsertions());
    // The output reaches the text-file layer's sink as usual and the change finder from
    // there; a failure of sink shows at the next block.
    const Sink output = [&sinkError](const char*, std::size_t) { return sinkError; };
    files.lend(source, &output, sourceSize);
    where.outputHandle = kSinkHandle;
    struct Observed {
        RunState& run;
        ~Observed() { run.lineOrigins = nullptr; }
    } observed{run};
    run.lineOrigins = &finder;
    Result<std::string> done = job(style, where, options);
    run.lineOrigins = nullptr;
    finder.finish();
    if (sinkThrew) std::rethrow_exception(sinkThrew);
    if (!done) return done.error();
    // The finder's own shortage, or the sink's, is named by the code alone.
    if (finder.failed() || sinkError == ENOMEM) {
        return Error{ErrorCode::notEnoughMemory, "-", ENOMEM, {}};
    }
    if (sinkError != 0) return Error{ErrorCode::ioError, "-", sinkError, systemReason(sinkError)};
    return {};
}

Result<Translation> Session::translateWithChanges(Style style, std::string_view text,
                                                  const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    Translation translation;
    const std::size_t size = text.size();
    const Source source = sourceOf(text);
    // As translate's own sink: a translation that cannot grow is a shortage.
    const ChangeSink sink = [&translation](std::string_view output,
                                           std::span<const Change> changes) {
        try {
            translation.text.append(output);
            translation.changes.insert(translation.changes.end(), changes.begin(), changes.end());
        } catch (const std::bad_alloc&) {
            return ENOMEM;
        }
        return 0;
    };
    JobFiles where;
    where.inputHandle = kSourceHandle;
    Status status = state_->withChanges(style, where, &source, size, sink, options);
    if (!status) return status.error();
    return translation;
}

}  // namespace verbalix
