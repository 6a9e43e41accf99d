// SPDX-License-Identifier: MIT
// The word-list indexes against the binary search of both tables, and the old-fashioned
// index's marks against the special words. Every LF-separated piece of the input is
// looked up as it is, and every run of word characters in it as the scan would find it
// (with the rest of the input behind it in the buffer).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fast_paths/reference_word_lookup.h"
#include "fuzz_support.h"
#include "modern/word_list.h"
#include "modern/word_list_index.h"
#include "oldstyle/fixed_texts.h"
#include "oldstyle/word_list.h"
#include "oldstyle/word_list_index.h"
#include "text/characters.h"

namespace {

using namespace verbalix;
using namespace verbalix::detail;

struct Tables {
    Tables() {
        fillOldFashionedWordList(old);
        old.upperCaseKeys();
        fillModernWordList(modern);
        modern.upperCaseKeys();
    }
    std::vector<OldFashionedWordTable::Entry> oldStorage =
        std::vector<OldFashionedWordTable::Entry>(kOldFashionedWordCount);
    std::vector<ModernWordTable::Entry> modernStorage =
        std::vector<ModernWordTable::Entry>(kModernWordCount);
    OldFashionedWordTable old{oldStorage};
    ModernWordTable modern{modernStorage};
};

void check(const Tables& tables, std::string_view word) {
    const Line key = upperCaseText(word);
    VERBALIX_FUZZ_CHECK(kOldFashionedWordIndex.find(word) ==
                            reference::lookup(tables.old, key.view(), kOldFashionedWordCount),
                        "old index");
    VERBALIX_FUZZ_CHECK(kModernWordIndex.find(word) ==
                            reference::lookup(tables.modern, key.view(), kModernWordCount),
                        "modern index");
    const int mark = key.view() == kThereforeWord ? kThereforeMark
                     : key.view() == kYouWord     ? kYouMark
                                                  : 0;
    VERBALIX_FUZZ_CHECK(kOldFashionedWordIndex.markOf(word) == mark, "old mark");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Tables tables;
    // Sixteen bytes of padding so that a scanned word can always be read whole.
    const std::string text =
        std::string(reinterpret_cast<const char*>(data), size) + std::string(16, '\0');
    const std::string_view all(text.data(), size);
    for (std::size_t at = 0; at <= all.size();) {
        const std::size_t end = std::min(all.find('\n', at), all.size());
        check(tables, all.substr(at, end - at));
        at = end + 1;
    }
    for (std::size_t at = 0; at < all.size();) {
        if (!isWordCharacter(static_cast<unsigned char>(all[at]))) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < all.size() && isWordCharacter(static_cast<unsigned char>(all[end]))) ++end;
        const std::string_view word = all.substr(at, end - at);
        const auto length = static_cast<int>(word.size());
        VERBALIX_FUZZ_CHECK(kOldFashionedWordIndex.lookUpScanned(word.data(), length) ==
                                kOldFashionedWordIndex.lookUp(word),
                            "old scanned word");
        VERBALIX_FUZZ_CHECK(
            kModernWordIndex.findScanned(word.data(), length) == kModernWordIndex.find(word),
            "modern scanned word");
        check(tables, word);
        at = end;
    }
    return 0;
}
