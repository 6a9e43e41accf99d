// SPDX-License-Identifier: MIT
#include "oldstyle/old_fashioned_translator.h"

#include "job/text_file.h"
#include "oldstyle/fixed_texts.h"
#include "oldstyle/old_fashioned_line.h"
#include "oldstyle/word_list.h"
#include "platform/memory.h"
#include "text/characters.h"

namespace verbalix {

const TranslationStyle oldFashionedStyle{"OLDSTYLE.TMP", &oldFashionedTranslator, true};

namespace {

void writeLine(RunState& state, std::string_view text) {
    writeOutput(state, text);
    endOutputLine(state);
    recordIoOutcome(state);
}

// At random two empty lines and the blessing, then always one last empty line. A line
// that fails ends the block: writing on would let a later success hide the failure.
void writeClosing(RunState& state) {
    if (state.random.randomBelow(100) < 50) {
        for (std::string_view text :
             {std::string_view{}, std::string_view{}, kBlessing, std::string_view{}}) {
            writeLine(state, text);
            if (state.ioFailed) return;
        }
    }
    writeLine(state, {});
}

}  // namespace

void oldFashionedTranslator(RunState& state) {
    if (state.services.memory.largestFreeBlock() < kOldFashionedMemoryNeeded) {
        state.outOfMemory = true;
        return;
    }
    state.outOfMemory = false;
    HeapBlock<OldFashionedWordTable::Entry> block(state.services.memory, kOldFashionedWordCount);
    if (!block.ok()) {
        // The estimate promised more than the heap gave: as if the test had failed.
        state.outOfMemory = true;
        return;
    }
    OldFashionedWordTable table(block.items());
    fillOldFashionedWordList(table);
    table.upperCaseKeys();

    OldFashionedScanState scan;
    writeLine(state, {});

    // The pieces of a long input line are written one after the other as one line; the
    // line counts as blank when its first piece is.
    bool firstPiece = true;
    bool lineBlank = false;
    OldFashionedLine line;
    while (!inputAtEnd(state) && !state.ioFailed) {
        const LinePiece piece = readInputLine(state, line);
        recordIoOutcome(state);
        if (state.ioFailed) break;
        translateOldFashionedPiece(line, table, state.random, scan);
        if (firstPiece) lineBlank = isBlankLine(line.view());
        if (piece == LinePiece::more) {
            writeOutput(state, line.view());
            recordIoOutcome(state);
            firstPiece = false;
            continue;
        }
        scan = {lineBlank, false};
        firstPiece = true;
        writeLineAndEnd(state, line);
    }
    if (!state.ioFailed) writeClosing(state);
}

}  // namespace verbalix
