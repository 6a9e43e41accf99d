// SPDX-License-Identifier: MIT
#include "changes/line_diff.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "text/characters.h"

namespace verbalix::detail {
namespace {

using Token = LineDiff::Token;
using Region = LineDiff::Region;

// Bytes fall into words, line ends and everything else; a run is a maximal stretch of one
// class. Changes begin and end only between runs, so a word is marked whole or not at all.
enum class ByteClass : std::uint8_t { word, lineEnd, other };

constexpr std::array<ByteClass, 256> kClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        classes[static_cast<std::size_t>(c)] = isWordCharacter(c)       ? ByteClass::word
                                               : c == '\r' || c == '\n' ? ByteClass::lineEnd
                                                                        : ByteClass::other;
    }
    return classes;
}();

ByteClass classOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }

std::size_t runEnd(std::string_view text, std::size_t at) {
    const ByteClass kind = classOf(text[at]);
    while (++at < text.size() && classOf(text[at]) == kind) {
    }
    return at;
}

std::size_t runStart(std::string_view text, std::size_t end) {
    const ByteClass kind = classOf(text[--end]);
    while (end > 0 && classOf(text[end - 1]) == kind) --end;
    return end;
}

// Whether a token begins at `at` (< text.size()): it depends on that byte and the one
// before only. A word carries the delimiters after it, so that a lone blank of an inserted
// phrase is not matched against a blank of the input.
bool startsToken(std::string_view text, std::size_t at) {
    if (at == 0) return true;
    const ByteClass here = classOf(text[at]);
    const ByteClass before = classOf(text[at - 1]);
    return here == ByteClass::other ? before == ByteClass::lineEnd : here != before;
}

bool sameBytes(const Token& a, const Token& b) {
    return a.length == b.length && std::memcmp(a.data, b.data, a.length) == 0;
}

bool alike(const Token& a, const Token& b) {
    if (a.key != b.key || a.length != b.length) return false;
    for (std::uint32_t i = 0; i < a.length; ++i) {
        if (lowerCaseLetter(static_cast<unsigned char>(a.data[i])) !=
            lowerCaseLetter(static_cast<unsigned char>(b.data[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// dtl's default comparison, which AlikeTokens replaces, needs it.
bool operator==(const Token& a, const Token& b) { return sameBytes(a, b); }

namespace {

// Tokens are alike when they differ at most in the case of their letters; a pair that is
// alike but not the same becomes a change of its own.
class AlikeTokens : public dtl::Compare<Token> {
public:
    bool impl(const Token& a, const Token& b) const override { return alike(a, b); }
};

void tokenize(std::string_view text, std::vector<Token>& tokens) {
    tokens.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = runEnd(text, at);
        if (classOf(text[at]) == ByteClass::word && end < text.size() &&
            classOf(text[end]) == ByteClass::other) {
            end = runEnd(text, end);
        }
        std::uint32_t key = 2166136261u;  // FNV-1a
        for (std::size_t i = at; i < end; ++i) {
            key = (key ^ lowerCaseLetter(static_cast<unsigned char>(text[i]))) * 16777619u;
        }
        tokens.push_back({text.data() + at, static_cast<std::uint32_t>(end - at), key});
        at = end;
    }
}

// The regions of the differing middle [head, aEnd) x [head, bEnd) when one side is a
// single token: the other side's first token alike to it, if any, is all they share.
void oneAgainstMany(const std::vector<Token>& a, const std::vector<Token>& b, std::size_t head,
                    std::size_t aEnd, std::size_t bEnd, std::vector<Region>& regions) {
    const bool single = aEnd - head == 1;
    const std::vector<Token>& many = single ? b : a;
    const Token& one = single ? a[head] : b[head];
    const std::size_t manyEnd = single ? bEnd : aEnd;
    std::size_t match = head;
    while (match < manyEnd && !alike(many[match], one)) ++match;
    if (match == manyEnd) {
        regions.push_back({head, aEnd, head, bEnd});
        return;
    }
    const auto add = [&](std::size_t oneBegin, std::size_t oneEnd, std::size_t manyBegin,
                         std::size_t manyLast) {
        if (oneBegin == oneEnd && manyBegin == manyLast) return;
        regions.push_back(single ? Region{oneBegin, oneEnd, manyBegin, manyLast}
                                 : Region{manyBegin, manyLast, oneBegin, oneEnd});
    };
    add(head, head, head, match);
    if (!sameBytes(many[match], one)) add(head, head + 1, match, match + 1);
    add(head + 1, head + 1, match + 1, manyEnd);
}

// The regions where the tokens differ, in order.
void differingRegions(const std::vector<Token>& a, const std::vector<Token>& b,
                      std::vector<Region>& regions) {
    regions.clear();
    // The same tokens at both ends need no diff.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && sameBytes(a[head], b[head])) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           sameBytes(a[a.size() - 1 - tail], b[b.size() - 1 - tail])) {
        ++tail;
    }
    const std::size_t aEnd = a.size() - tail;
    const std::size_t bEnd = b.size() - tail;
    if (head == aEnd || head == bEnd) {
        if (head != aEnd || head != bEnd) regions.push_back({head, aEnd, head, bEnd});
        return;
    }
    if (aEnd - head == 1 || bEnd - head == 1) {
        oneAgainstMany(a, b, head, aEnd, bEnd, regions);
        return;
    }

    using Tokens = std::vector<Token>;
    dtl::Diff<Token, Tokens, AlikeTokens> diff(Tokens(a.begin() + head, a.begin() + aEnd),
                                               Tokens(b.begin() + head, b.begin() + bEnd));
    diff.compose();
    std::size_t i = head;
    std::size_t j = head;
    bool open = false;
    Region region{};
    const auto openRegion = [&] {
        if (!open) region = {i, i, j, j};
        open = true;
    };
    const auto closeRegion = [&] {
        if (open) regions.push_back(region);
        open = false;
    };
    for (const auto& [token, info] : diff.getSes().getSequence()) {
        switch (info.type) {
            case dtl::SES_ADD:
                openRegion();
                region.outputEnd = ++j;
                break;
            case dtl::SES_DELETE:
                openRegion();
                region.inputEnd = ++i;
                break;
            case dtl::SES_COMMON:
                closeRegion();
                if (!sameBytes(a[i], b[j])) regions.push_back({i, i + 1, j, j + 1});
                ++i;
                ++j;
                break;
        }
    }
    closeRegion();
}

// Text that only went away is shown on a neighbour that stayed: the token after it, or
// else the one before. Regions that then overlap become one.
void attachDeletions(std::vector<Region>& regions, std::size_t inputTokens,
                     std::size_t outputTokens) {
    bool moved = false;
    for (Region& r : regions) {
        if (r.outputBegin != r.outputEnd) continue;
        if (r.inputEnd < inputTokens && r.outputEnd < outputTokens) {
            ++r.inputEnd;
            ++r.outputEnd;
            moved = true;
        } else if (r.inputBegin > 0 && r.outputBegin > 0) {
            --r.inputBegin;
            --r.outputBegin;
            moved = true;
        }
    }
    if (!moved) return;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < regions.size(); ++k) {
        const Region& r = regions[k];
        if (kept > 0 && (r.inputBegin < regions[kept - 1].inputEnd ||
                         r.outputBegin < regions[kept - 1].outputEnd)) {
            Region& last = regions[kept - 1];
            last.inputBegin = std::min(last.inputBegin, r.inputBegin);
            last.outputBegin = std::min(last.outputBegin, r.outputBegin);
            last.inputEnd = std::max(last.inputEnd, r.inputEnd);
            last.outputEnd = std::max(last.outputEnd, r.outputEnd);
        } else {
            regions[kept++] = r;
        }
    }
    regions.resize(kept);
}

// A byte range [begin, end) of a text.
struct Bytes {
    std::size_t begin, end;
    bool empty() const { return begin == end; }
};

Bytes bytesOf(const std::vector<Token>& tokens, std::string_view text, std::size_t first,
              std::size_t last) {
    if (first == last) {
        const std::size_t at = first < tokens.size()
                                   ? static_cast<std::size_t>(tokens[first].data - text.data())
                                   : text.size();
        return {at, at};
    }
    const std::size_t begin = static_cast<std::size_t>(tokens[first].data - text.data());
    const Token& end = tokens[last - 1];
    return {begin, static_cast<std::size_t>(end.data - text.data()) + end.length};
}

bool sameRun(std::string_view a, std::size_t aBegin, std::size_t aEnd, std::string_view b,
             std::size_t bBegin, std::size_t bEnd) {
    return aEnd - aBegin == bEnd - bBegin &&
           std::memcmp(a.data() + aBegin, b.data() + bBegin, aEnd - aBegin) == 0;
}

// Narrows a region to the runs that differ: "Bad " against "Perhaps.  Different " is
// "Bad" against "Perhaps.  Different". The output is kept from becoming empty while input
// remains, so that what went away stays shown.
void trimSameRuns(std::string_view input, Bytes& in, std::string_view output, Bytes& out) {
    while (!in.empty() && !out.empty()) {
        const std::size_t inRun = runEnd(input, in.begin);
        const std::size_t outRun = runEnd(output, out.begin);
        if (!sameRun(input, in.begin, inRun, output, out.begin, outRun)) break;
        if (outRun == out.end && inRun != in.end) break;
        in.begin = inRun;
        out.begin = outRun;
    }
    while (!in.empty() && !out.empty()) {
        const std::size_t inRun = runStart(input, in.end);
        const std::size_t outRun = runStart(output, out.end);
        if (!sameRun(input, inRun, in.end, output, outRun, out.end)) break;
        if (outRun == out.begin && inRun != in.begin) break;
        in.end = inRun;
        out.end = outRun;
    }
    // Then the same delimiters at either end of runs that differ ("& " against " and "),
    // ASCII ones only, so that no UTF-8 character is cut in two.
    const auto sameOther = [&](std::size_t i, std::size_t o) {
        return input[i] == output[o] && static_cast<unsigned char>(input[i]) < 0x80 &&
               classOf(input[i]) == ByteClass::other;
    };
    while (in.end - in.begin > 1 && out.end - out.begin > 1 && sameOther(in.begin, out.begin)) {
        ++in.begin;
        ++out.begin;
    }
    while (in.end - in.begin > 1 && out.end - out.begin > 1 && sameOther(in.end - 1, out.end - 1)) {
        --in.end;
        --out.end;
    }
}

// The last two runs of a range when they are a word and other delimiters after it; empty
// otherwise.
Bytes lastTwoRuns(std::string_view text, const Bytes& range) {
    if (range.end - range.begin < 2 || classOf(text[range.end - 1]) != ByteClass::other) {
        return {range.end, range.end};
    }
    const std::size_t delimiters = std::max(runStart(text, range.end), range.begin);
    if (delimiters == range.begin || classOf(text[delimiters - 1]) != ByteClass::word) {
        return {range.end, range.end};
    }
    return {std::max(runStart(text, delimiters), range.begin), range.end};
}

// The part of both texts that the diff needs to see: the same bytes at either end are
// left out, but for one whole token before and after the first and last difference, the
// neighbours that a deletion may be shown on. Token starts within the same bytes are the
// same in both texts, as a start depends only on its byte and the one before.
struct Window {
    std::size_t begin, inputEnd, outputEnd;
};

Window differingWindow(std::string_view input, std::string_view output) {
    const std::size_t shorter = std::min(input.size(), output.size());
    std::size_t same = 0;
    while (same < shorter && input[same] == output[same]) ++same;
    std::size_t begin = same == 0 ? 0 : same - 1;
    for (int tokens = 0; tokens < 2 && begin > 0; ++tokens) {
        if (tokens == 1) --begin;
        while (begin > 0 && !startsToken(input, begin)) --begin;
    }
    std::size_t sameEnd = 0;
    while (sameEnd < shorter - same &&
           input[input.size() - 1 - sameEnd] == output[output.size() - 1 - sameEnd]) {
        ++sameEnd;
    }
    std::size_t end = input.size();
    if (sameEnd > 0) {
        end = input.size() - sameEnd + 1;
        for (int tokens = 0; tokens < 2 && end < input.size(); ++tokens) {
            if (tokens == 1) ++end;
            while (end < input.size() && !startsToken(input, end)) ++end;
        }
    }
    return {begin, end, end + output.size() - input.size()};
}

// The length of the style's insertion that the change of in into out begins with, or 0.
std::size_t insertionAtStart(std::span<const WordInsertion> insertions, std::string_view input,
                             const Bytes& in, std::string_view output, const Bytes& out) {
    if (in.empty()) return 0;
    const std::string_view changed = output.substr(out.begin, out.end - out.begin);
    const std::string_view replaced = input.substr(in.begin, in.end - in.begin);
    for (const WordInsertion& insertion : insertions) {
        const std::size_t length = insertion.text.size() + insertion.gap.size();
        // Something must follow it: a change that is all insertion stands for the input.
        if (changed.size() <= length || !changed.starts_with(insertion.text) ||
            !changed.substr(insertion.text.size()).starts_with(insertion.gap) ||
            replaced.starts_with(insertion.text)) {
            continue;
        }
        return length;
    }
    return 0;
}

}  // namespace

void LineDiff::find(std::string_view input, std::string_view output, std::size_t inputOffset,
                    std::size_t outputOffset, std::vector<ChangeSpan>& changes) {
    if (input == output) return;
    const Window window = differingWindow(input, output);
    input = input.substr(window.begin, window.inputEnd - window.begin);
    output = output.substr(window.begin, window.outputEnd - window.begin);
    inputOffset += window.begin;
    outputOffset += window.begin;
    tokenize(input, input_);
    tokenize(output, output_);
    differingRegions(input_, output_, regions_);
    attachDeletions(regions_, input_.size(), output_.size());
    const auto push = [&](const Bytes& in, const Bytes& out) {
        if (in.empty() && out.empty()) return;
        changes.push_back({outputOffset + out.begin, out.end - out.begin, inputOffset + in.begin,
                           in.end - in.begin,
                           in.empty() ? SpanKind::insertedWord : SpanKind::replaced});
    };
    const auto add = [&](Bytes in, Bytes out) {
        const std::size_t inserted = insertionAtStart(insertions_, input, in, output, out);
        if (inserted > 0) {
            push({in.begin, in.begin}, {out.begin, out.begin + inserted});
            out.begin += inserted;
            trimSameRuns(input, in, output, out);
        }
        push(in, out);
    };
    for (const Region& r : regions_) {
        Bytes in = bytesOf(input_, input, r.inputBegin, r.inputEnd);
        Bytes out = bytesOf(output_, output, r.outputBegin, r.outputEnd);
        trimSameRuns(input, in, output, out);
        // A word that stayed, with other delimiters after it (a tab expanded), at the end
        // of a longer change: "bald cat\t" against "hair disadvantaged cat" and eight
        // blanks is two changes around "cat".
        const Bytes inTail = lastTwoRuns(input, in);
        const Bytes outTail = lastTwoRuns(output, out);
        if (!inTail.empty() && !outTail.empty() && inTail.begin > in.begin &&
            outTail.begin > out.begin) {
            const std::size_t inWord = runEnd(input, inTail.begin);
            const std::size_t outWord = runEnd(output, outTail.begin);
            if (sameRun(input, inTail.begin, inWord, output, outTail.begin, outWord)) {
                Bytes inHead{in.begin, inTail.begin};
                Bytes outHead{out.begin, outTail.begin};
                trimSameRuns(input, inHead, output, outHead);
                add(inHead, outHead);
                add({inWord, in.end}, {outWord, out.end});
                continue;
            }
        }
        add(in, out);
    }
}

}  // namespace verbalix::detail
