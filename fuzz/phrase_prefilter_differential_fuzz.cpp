// SPDX-License-Identifier: MIT
// Both translators' phrase prefilters against the plain definition of their marks, on a
// line with room behind it (where the fast search may run) and on one without, and on the
// lines of a block whose key starts are mapped at once. The first byte sets the line's
// length; the rest is its text and the stale bytes behind it, and the block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "fast_paths/reference_phrase_marks.h"
#include "fuzz_support.h"
#include "modern/modern_line.h"
#include "oldstyle/old_fashioned_line.h"

namespace {

template <int W>
void check(const verbalix::detail::PhrasePrefilter& filter, std::span<const std::string_view> texts,
           std::string_view whole, std::size_t size) {
    using namespace verbalix;
    using namespace verbalix::detail;
    auto line = std::make_unique<LineString<W>>(whole);
    line->setLength(static_cast<int>(std::min(size, whole.size())));
    const std::string text(line->view());
    const PhrasePrefilter::Mask marks = filter.scan(*line);
    VERBALIX_FUZZ_CHECK(
        marks == reference::plainMarks(texts, text, 0, static_cast<int>(text.size())),
        "prefilter marks");
    VERBALIX_FUZZ_CHECK(line->view() == text, "prefilter leaves the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix;
    using namespace verbalix::detail;
    if (size == 0) return 0;
    const std::string_view whole(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t length = data[0];
    check<512>(oldFashionedPhraseFilter(), oldFashionedFilteredTexts(), whole, length);
    check<512>(modernPhraseFilter(), modernFilteredTexts(), whole, length);
    // Too narrow for the search behind a long text.
    check<kLineWidth>(oldFashionedPhraseFilter(), oldFashionedFilteredTexts(), whole, length);
    check<kLineWidth>(modernPhraseFilter(), modernFilteredTexts(), whole, length);
    // The whole text as an input block with its key starts mapped once, each of its lines
    // (split at LF) scanned from the map.
    for (const auto& [filter, texts] :
         {std::pair{&oldFashionedPhraseFilter(), oldFashionedFilteredTexts()},
          std::pair{&modernPhraseFilter(), modernFilteredTexts()}}) {
        auto map = std::make_unique<KeyStartMap>();
        if (!filter->mapKeyStarts(*map, whole.data(), whole.size())) break;
        for (std::size_t start = 0; start <= whole.size();) {
            const std::size_t end = std::min(whole.find('\n', start), whole.size());
            const std::string_view text =
                whole.substr(start, std::min<std::size_t>(end - start, 255));
            auto line = std::make_unique<LineString<512>>(text);
            map->cover(start, text.size());
            VERBALIX_FUZZ_CHECK(
                filter->scanAtStarts(*line, *map, start) ==
                    reference::plainMarks(texts, text, 0, static_cast<int>(text.size())),
                "prefilter marks from the block's map");
            start = end + 1;
        }
    }
    return 0;
}
