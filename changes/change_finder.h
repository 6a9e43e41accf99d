// SPDX-License-Identifier: MIT
// ChangeFinder: the changes of a translation, found while it runs.
//
// Set as RunState::lineOrigins, it keeps the bytes read and written until the stretch they
// belong to is told, pairs each translated stretch with the input it came from, and
// diffs the two by words (line_diff.h); an added stretch is one inserted-line change.
// It holds only the stretches not yet settled, so its memory does not grow with the text.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "changes/change_span.h"
#include "changes/line_diff.h"
#include "io/line_origins.h"

namespace verbalix::detail {

class ChangeFinder final : public LineOriginObserver {
public:
    // Called, in output order, with the next stretch of output whose changes are known,
    // its bytes and the changes within it (offsets from the start of the whole output):
    // once for each block the text-file layer writes, and at the finish. It may throw
    // std::bad_alloc, which fails the finder, and nothing else: it runs inside the core.
    using Settled =
        std::function<void(std::string_view output, std::span<const ChangeSpan> changes)>;

    // insertions: the style's texts before words (word_insertions.h), or none.
    explicit ChangeFinder(Settled settled, std::span<const WordInsertion> insertions = {})
        : settled_(std::move(settled)), lineDiff_(insertions) {}

    void inputRead(std::string_view bytes) override;
    void outputWritten(std::string_view bytes) override;
    void stretchWritten(LineOrigin origin, std::size_t unreadInput,
                        std::size_t unwrittenOutput) override;

    // After the output is closed: output that no report covered (as when a translation
    // stopped early) is settled as added text.
    void finish();

    // Memory ran out for the bytes kept or for settled's work: the finder stopped then,
    // and the changes are incomplete. The translation itself goes on unharmed.
    bool failed() const { return failed_; }

private:
    struct Stretch {
        LineOrigin origin;
        std::size_t inputBegin, inputEnd, outputBegin, outputEnd;
    };
    // Bytes from an absolute offset on; the front is dropped once settled.
    struct Window {
        std::string bytes;
        std::size_t start = 0;  // the offset of bytes[0]
        std::size_t end() const { return start + bytes.size(); }
        std::string_view at(std::size_t begin, std::size_t finish) const {
            return std::string_view(bytes).substr(begin - start, finish - begin);
        }
        void dropBefore(std::size_t offset);
    };

    void settle(const Stretch& stretch);
    void settleWritten();
    // Runs step unless the finder has failed; a lack of memory fails it, as nothing may
    // be thrown into the translator that reports to it.
    template <class Step>
    void guarded(Step step) noexcept {
        if (failed_) return;
        try {
            step();
        } catch (const std::bad_alloc&) {
            failed_ = true;
        }
    }

    Settled settled_;
    Window input_;
    Window output_;
    std::deque<Stretch> pending_;
    std::size_t translatedInputEnd_ = 0;  // where the next translated stretch's input begins
    std::size_t reportedOutputEnd_ = 0;   // where the next stretch begins
    std::vector<ChangeSpan> found_;       // of the stretches being settled; reused
    LineDiff lineDiff_;
    bool failed_ = false;
};

// All the changes of one translation in one list, for a caller that keeps the output too.
class ChangeList {
public:
    explicit ChangeList(std::span<const WordInsertion> insertions = {})
        : finder_(
              [this](std::string_view, std::span<const ChangeSpan> found) {
                  changes_.insert(changes_.end(), found.begin(), found.end());
              },
              insertions) {}
    ChangeList(const ChangeList&) = delete;
    ChangeList& operator=(const ChangeList&) = delete;

    LineOriginObserver& observer() { return finder_; }
    // As ChangeFinder::failed: the list is incomplete.
    bool failed() const { return finder_.failed(); }
    // All changes, once the output is closed.
    std::vector<ChangeSpan> take() {
        finder_.finish();
        return std::move(changes_);
    }

private:
    std::vector<ChangeSpan> changes_;
    ChangeFinder finder_;
};

}  // namespace verbalix::detail
