// SPDX-License-Identifier: MIT
#include "modern/modern_translator.h"

#include <cstdint>
#include <string_view>

#include "job/text_file.h"
#include "modern/modern_line.h"
#include "modern/phrase_table.h"
#include "platform/memory.h"
#include "text/characters.h"

namespace verbalix {

const TranslationStyle modernStyle{"MODERN.TMP", &modernTranslator, false};

namespace {

inline constexpr std::string_view kRemarkIndent = "        ";

}  // namespace

void writeClosingRemark(RunState& state, const ClosingRemarkList& remarks) {
    endOutputLine(state);
    std::string_view rest =
        remarks.entry(static_cast<int>(state.random.randomBelow(kClosingRemarkCount)) + 1).view();
    while (!rest.empty()) {
        std::string_view piece = rest;
        if (rest.size() <= kClosingRemarkColumns) {
            rest = {};
        } else {
            const std::size_t blank = rest.substr(0, kClosingRemarkColumns).rfind(' ');
            if (blank == std::string_view::npos) {
                // No blank to break at: cut at the column and keep the rest.
                piece = rest.substr(0, kClosingRemarkColumns);
                rest.remove_prefix(kClosingRemarkColumns);
            } else {
                piece = rest.substr(0, blank);
                rest.remove_prefix(blank + 1);
            }
        }
        writeOutput(state, kRemarkIndent);
        writeOutput(state, piece);
        endOutputLine(state);
    }
    endOutputLine(state);
}

void modernTranslator(RunState& state) {
    Memory& memory = state.services.memory;
    if (memory.largestFreeBlock() < kModernMemoryNeeded) {
        state.outOfMemory = true;
        return;
    }
    // The memory test is only an estimate: a block refused now ends the translation the
    // same way, and the blocks already taken go back when this returns.
    state.outOfMemory = true;
    HeapBlock<ModernWordTable::Entry> wordBlock(memory, kModernWordCount);
    if (!wordBlock.ok()) return;
    HeapBlock<CaveatList::Entry> caveatBlock(memory, kCaveatCount);
    if (!caveatBlock.ok()) return;
    HeapBlock<PhrasePair> phraseBlock(memory, kModernPhraseCount);
    if (!phraseBlock.ok()) return;
    HeapBlock<ClosingRemarkList::Entry> remarkBlock(memory, kClosingRemarkCount);
    if (!remarkBlock.ok()) return;
    state.outOfMemory = false;

    ModernWordTable words(wordBlock.items());
    CaveatList caveats(caveatBlock.items());
    ModernPhraseTable phrases(phraseBlock.items());
    ClosingRemarkList remarks(remarkBlock.items());
    fillModernWordList(words);
    fillCaveatSentences(caveats);
    fillModernPhraseTable(phrases);
    fillClosingRemarks(remarks);

    bool previousLineBlank = false;
    state.random.randomizeFromClock(state.services.clock.timeOfDay());
    words.upperCaseKeys();

    endOutputLine(state);
    for (std::string_view line : kDisclaimer) {
        writeOutput(state, line);
        endOutputLine(state);
    }
    endOutputLine(state);

    // The pieces of a long input line are written one after the other as one line. The
    // first piece gives the indent and decides whether the line is blank, and with it the
    // caveat; the paragraph state changes after the last, so every piece is scanned in
    // the state that the line before left.
    bool firstPiece = true;
    bool lineBlank = false;
    Line input;
    ModernLine line;
    while (!state.ioFailed && !inputAtEnd(state)) {
        const LinePiece piece = readInputLine(state, input);
        expandTabs(input, line);
        if (firstPiece && !isBlankLine(line.view())) {
            int indent = 0;
            while (line.charAt(indent + 1) == ' ') ++indent;
            state.paragraphIndent = indent > kLargestCaveatIndent ? kFallbackIndent : indent;
        }
        recordIoOutcome(state);
        if (state.ioFailed) break;

        modernPhrasePass(line, phrases, state.random);
        modernWordScan(line, words, state.random, previousLineBlank);

        if (firstPiece) {
            lineBlank = isBlankLine(line.view());
            if (lineBlank && state.paragraphOpen) {
                writeOutput(
                    state,
                    repeatChar(' ', static_cast<std::uint8_t>(state.paragraphIndent)).view());
                writeOutput(
                    state,
                    caveats.entry(static_cast<int>(state.random.randomBelow(kCaveatCount)) + 1)
                        .view());
                endOutputLine(state);
            }
        }
        if (piece == LinePiece::more) {
            writeOutput(state, line.view());
            recordIoOutcome(state);
            firstPiece = false;
            continue;
        }
        previousLineBlank = lineBlank;
        state.paragraphOpen = !lineBlank;
        firstPiece = true;

        writeLineAndEnd(state, line);
    }

    // A line whose next piece could not be read still ends before the closing block.
    if (!firstPiece) endOutputLine(state);
    writeClosingRemark(state, remarks);
}

}  // namespace verbalix
