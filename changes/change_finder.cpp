// SPDX-License-Identifier: MIT
#include "changes/change_finder.h"

#include "changes/line_diff.h"

namespace verbalix::detail {

// The offset must not lie before start, or the subtraction wraps. With 10000 bytes held, nothing
// is erased until 5000 can go, so an erase never moves more bytes than it removes.
void ChangeFinder::Window::dropBefore(std::size_t offset) {
    // Erased in large steps only: a line at a time would move the whole window per line.
    const std::size_t drop = offset - start;
    if (drop < 4096 || drop < bytes.size() / 2) return;
    bytes.erase(0, drop);
    start = offset;
}

void ChangeFinder::inputRead(std::string_view bytes) {
    guarded([&] { input_.bytes.append(bytes); });
}

void ChangeFinder::outputWritten(std::string_view bytes) {
    guarded([&] {
        // These bytes may complete stretches that were reported before their output was written.
        output_.bytes.append(bytes);
        settleWritten();
    });
}

// The counts lead back to absolute offsets: with 1000 bytes read and 300 unread, the stretch's
// input ends at 700; with 500 written and 40 to come, its output ends at 540 and it waits for
// them.
void ChangeFinder::stretchWritten(LineOrigin origin, std::size_t unreadInput,
                                  std::size_t unwrittenOutput) {
    guarded([&] {
        const std::size_t inputNow = input_.end() - unreadInput;
        const std::size_t outputNow = output_.end() + unwrittenOutput;
        // An empty addition is no change. An empty translated stretch is kept, as its input must
        // still be passed over.
        if (origin == LineOrigin::added && outputNow == reportedOutputEnd_) return;
        Stretch stretch{origin, translatedInputEnd_, translatedInputEnd_, reportedOutputEnd_,
                        outputNow};
        if (origin == LineOrigin::translated) {
            stretch.inputEnd = inputNow;
            translatedInputEnd_ = inputNow;
        }
        reportedOutputEnd_ = outputNow;
        pending_.push_back(stretch);
        settleWritten();
    });
}

void ChangeFinder::finish() {
    guarded([&] {
        if (output_.end() > reportedOutputEnd_) {
            pending_.push_back({LineOrigin::added, translatedInputEnd_, translatedInputEnd_,
                                reportedOutputEnd_, output_.end()});
            reportedOutputEnd_ = output_.end();
        }
        settleWritten();
    });
}

void ChangeFinder::settleWritten() {
    // Stretches wait in output order, so if the first is incomplete, none can be settled.
    if (pending_.empty() || pending_.front().outputEnd > output_.end()) return;
    // Everything that can be settled now goes out in one call: a block of output at a time.
    found_.clear();
    const std::size_t begin = pending_.front().outputBegin;
    std::size_t end = begin;
    std::size_t inputEnd = 0;
    while (!pending_.empty() && pending_.front().outputEnd <= output_.end()) {
        const Stretch& stretch = pending_.front();
        settle(stretch);
        // Copied before pop_front destroys what stretch refers to.
        end = stretch.outputEnd;
        inputEnd = stretch.inputEnd;
        pending_.pop_front();
    }
    // The view points into output_, so the windows are trimmed only after this call.
    settled_(output_.at(begin, end), found_);
    input_.dropBefore(inputEnd);
    output_.dropBefore(end);
}

void ChangeFinder::settle(const Stretch& stretch) {
    if (stretch.origin == LineOrigin::added) {
        found_.push_back({stretch.outputBegin, stretch.outputEnd - stretch.outputBegin,
                          stretch.inputBegin, 0, SpanKind::insertedLine});
    } else {
        // The two begins turn positions within the views into offsets of the whole texts.
        lineDiff_.find(input_.at(stretch.inputBegin, stretch.inputEnd),
                       output_.at(stretch.outputBegin, stretch.outputEnd), stretch.inputBegin,
                       stretch.outputBegin, found_);
    }
}

}  // namespace verbalix::detail
