// SPDX-License-Identifier: MIT
// The changes of whole translations, as the translators report their lines.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "changes/change_finder.h"
#include "changes/change_properties.h"
#include "changes/word_insertions.h"
#include "fast_paths/generated_lines.h"
#include "modern/fixed_texts.h"
#include "modern/modern_translator.h"
#include "oldstyle/fixed_texts.h"
#include "oldstyle/old_fashioned_translator.h"
#include "support/in_memory_run.h"
#include "support/test_texts.h"

namespace verbalix::detail {
namespace {

using test::InMemoryRun;
using Translator = void (*)(RunState&);

struct Marked {
    std::string output;
    std::vector<ChangeSpan> changes;
};

Marked translateMarked(InMemoryRun& run, const std::string& input, Translator translator) {
    ChangeList list(translator == &modernTranslator ? modernWordInsertions()
                                                    : oldFashionedWordInsertions());
    run.state.lineOrigins = &list.observer();
    Marked marked;
    marked.output = run.translate(input, translator);
    run.state.lineOrigins = nullptr;
    marked.changes = list.take();
    return marked;
}

std::string textOf(const std::string& text, std::size_t offset, std::size_t length) {
    return text.substr(offset, length);
}

// Generated lines, and what they lack: lines longer than 255 characters (read in pieces),
// a last line without its end, and a Ctrl-Z with text after it.
std::string corpusText(std::uint32_t seed) {
    std::string text = test::generatedText(seed, 120);
    text += test::repeated("It was a bad day and you have often said so. ", 14) + "\r\n";
    text += test::repeated("x", 300) + "\n\tthe end! Really? Yes.";
    if (seed % 2 == 0) text += "\x1a and what follows the Ctrl-Z";
    return text;
}

// Every translation, in both styles, at buffer sizes that cut lines and line ends
// anywhere: the changes rebuild the output from the input, and asking for them changes
// no byte of the translation.
TEST(TranslationChanges, RebuildTheOutputAndLeaveItAsItIs) {
    const Translator translators[] = {&oldFashionedTranslator, &modernTranslator};
    for (Translator translator : translators) {
        for (const std::size_t bufferSize : {std::size_t{1}, std::size_t{7}, kDefaultBufferSize}) {
            InMemoryRun plain(TimeOfDay{10, 20, 30, 40}, bufferSize);
            InMemoryRun marked(TimeOfDay{10, 20, 30, 40}, bufferSize);
            for (std::uint32_t seed = 1; seed <= 6; ++seed) {
                const std::string input = corpusText(seed);
                const Marked result = translateMarked(marked, input, translator);
                ASSERT_EQ(result.output, plain.translate(input, translator))
                    << "seed " << seed << ", buffer " << bufferSize;
                EXPECT_EQ(test::changeFault(input, result.output, result.changes), "")
                    << "seed " << seed << ", buffer " << bufferSize;
            }
        }
    }
}

// What a front end that shows the output as it comes sees: each stretch once, in order,
// with exactly the changes that lie in it.
TEST(TranslationChanges, SettleTheOutputInOrderAsItIsWritten) {
    InMemoryRun run(TimeOfDay{}, 7);
    std::string settledOutput;
    std::vector<ChangeSpan> settledChanges;
    ChangeFinder finder([&](std::string_view output, std::span<const ChangeSpan> changes) {
        for (const ChangeSpan& c : changes) {
            EXPECT_GE(c.outputOffset, settledOutput.size());
            EXPECT_LE(c.outputOffset + c.outputLength, settledOutput.size() + output.size());
        }
        settledOutput += output;
        settledChanges.insert(settledChanges.end(), changes.begin(), changes.end());
    });
    run.state.lineOrigins = &finder;
    const std::string input = corpusText(3);
    const std::string output = run.translate(input, &modernTranslator);
    finder.finish();
    EXPECT_EQ(settledOutput, output);
    EXPECT_EQ(test::changeFault(input, output, settledChanges), "");
}

// Memory that runs out while changes are settled stops the finder, and only the finder:
// it says so, settles nothing more, and the translation goes on to the same bytes.
TEST(TranslationChanges, AShortageOfMemoryStopsTheFinderAndSparesTheTranslation) {
    const std::string input = corpusText(4);
    InMemoryRun plain(TimeOfDay{}, 7);
    const std::string expected = plain.translate(input, &oldFashionedTranslator);
    for (const int failingCall : {1, 3}) {
        InMemoryRun run(TimeOfDay{}, 7);
        int calls = 0;
        ChangeFinder finder([&](std::string_view, std::span<const ChangeSpan>) {
            if (++calls == failingCall) throw std::bad_alloc();
        });
        run.state.lineOrigins = &finder;
        EXPECT_EQ(run.translate(input, &oldFashionedTranslator), expected)
            << "failing call " << failingCall;
        finder.finish();
        EXPECT_TRUE(finder.failed());
        EXPECT_EQ(calls, failingCall);
    }
}

// Lines the translator writes of its own are inserted lines, placed in the input where
// they stand: the disclaimer before everything, the caveat before the blank line that
// ends its paragraph, the closing block after everything.
TEST(TranslationChanges, AddedLinesAreInsertedLinesWhereTheyStand) {
    InMemoryRun run(TimeOfDay{9, 0, 0, 0});
    const std::string input = "Hello there.\r\n\r\nBye.\r\n";
    const Marked modern = translateMarked(run, input, &modernTranslator);
    std::vector<ChangeSpan> lines;
    for (const ChangeSpan& c : modern.changes) {
        if (c.kind == SpanKind::insertedLine) lines.push_back(c);
    }
    ASSERT_EQ(lines.size(), 3u);
    const std::string disclaimer = test::crlfLines({"", kDisclaimer[0], kDisclaimer[1], ""});
    EXPECT_EQ(lines[0], (ChangeSpan{0, disclaimer.size(), 0, 0, SpanKind::insertedLine}));
    EXPECT_EQ(lines[1].inputOffset, input.find("\r\n\r\n") + 2);
    EXPECT_EQ(textOf(modern.output, lines[1].outputOffset + lines[1].outputLength, 2), "\r\n");
    EXPECT_EQ(lines[2].inputOffset, input.size());
    EXPECT_EQ(lines[2].outputOffset + lines[2].outputLength, modern.output.size());

    // The old-fashioned first empty line and closing block, around an unchanged line.
    const std::string plain = "Plain line.\r\n";
    const Marked old = translateMarked(run, plain, &oldFashionedTranslator);
    ASSERT_EQ(old.changes.size(), 2u);
    EXPECT_EQ(old.changes[0], (ChangeSpan{0, 2, 0, 0, SpanKind::insertedLine}));
    EXPECT_EQ(old.changes[1].outputOffset, 2 + plain.size());
    EXPECT_EQ(old.changes[1].inputOffset, plain.size());
    EXPECT_EQ(old.changes[1].kind, SpanKind::insertedLine);
}

// The first seed whose old-fashioned translation of input holds `wanted`.
Marked firstOldTranslationHolding(const std::string& input, const std::string& wanted) {
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
        InMemoryRun run;
        run.state.random = RandomSource(seed);
        Marked marked = translateMarked(run, input, &oldFashionedTranslator);
        if (marked.output.find(wanted) != std::string::npos) return marked;
    }
    ADD_FAILURE() << "no seed gives " << wanted;
    return {};
}

struct Tagged {
    std::string output;
    std::string input;
    SpanKind kind;
    friend bool operator==(const Tagged&, const Tagged&) = default;
};

std::vector<Tagged> wordChanges(const std::string& input, const Marked& marked) {
    std::vector<Tagged> tagged;
    for (const ChangeSpan& c : marked.changes) {
        if (c.kind == SpanKind::insertedLine) continue;
        tagged.push_back({textOf(marked.output, c.outputOffset, c.outputLength),
                          textOf(input, c.inputOffset, c.inputLength), c.kind});
    }
    return tagged;
}

// Within a line: phrases and words replaced, an interjection inserted, and the capital
// that an interjection took from the word after it.
TEST(TranslationChanges, WordsAreTaggedAsReplacedOrInserted) {
    struct Case {
        std::string input;
        std::string wanted;  // in the output, to choose the seed
        std::vector<Tagged> expected;
    };
    const Case cases[] = {
        {"It is said that you have been there\r\n",
         "'Tis",
         {{"'Tis", "It is", SpanKind::replaced}, {"thou hast", "you have", SpanKind::replaced}}},
        {"\r\nThen he went\r\n",
         "Verily, then",
         {{"Verily, ", "", SpanKind::insertedWord}, {"then", "Then", SpanKind::replaced}}},
        {"He said no. Look at me.\r\n",
         "no. Amen!  Behold",
         {{"Amen!  ", "", SpanKind::insertedWord}, {"Behold", "Look at", SpanKind::replaced}}},
    };
    for (const Case& c : cases) {
        const Marked marked = firstOldTranslationHolding(c.input, c.wanted);
        EXPECT_EQ(wordChanges(c.input, marked), c.expected) << c.input;
    }
}

}  // namespace
}  // namespace verbalix::detail
