// SPDX-License-Identifier: MIT
// Both translators on a text of several buffers, with long lines and lines without line
// ends between them: the key starts found over the input buffer (where a whole buffer
// holds many lines) and the lines' own search (where a small buffer splits them) must
// give the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "generated_lines.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"
#include "support/in_memory_run.h"

namespace verbalix::detail {
namespace {

std::string multiBufferText() {
    std::string text;
    for (int part = 0; text.size() < 200000; ++part) {
        text += test::generatedText(static_cast<std::uint32_t>(part), 300);
        // A paragraph of several pieces, and a line that runs into the next part.
        for (int i = 0; i < 40; ++i) text += test::LineMaker(part).next() + ' ';
        text += "\r\n";
    }
    return text;
}

TEST(BufferKeyStarts, GiveTheBytesOfTheLinesOwnSearchAtEveryBufferSize) {
    const std::string input = multiBufferText();
    for (auto* translator : {&detail::oldFashionedTranslator, &detail::modernTranslator}) {
        test::InMemoryRun reference({}, 2);
        const std::string expected = reference.translate(input, translator);
        for (const std::size_t bufferSize : {1, 128, 1000, 4096, 65536}) {
            test::InMemoryRun run({}, bufferSize);
            ASSERT_EQ(run.translate(input, translator), expected) << "buffer " << bufferSize;
        }
    }
}

}  // namespace
}  // namespace verbalix::detail
