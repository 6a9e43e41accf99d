// SPDX-License-Identifier: MIT
#include "oldstyle/old_fashioned_translator.h"

#include <memory>
#include <new>

#include "io/filled_tables.h"
#include "io/line_origins.h"
#include "io/text_file.h"
#include "oldstyle/fixed_texts.h"
#include "oldstyle/old_fashioned_line.h"
#include "oldstyle/word_list.h"
#include "platform/memory.h"
#include "text/blank_line.h"
#include "text/characters.h"

namespace verbalix::detail {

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

// The word list with its keys upper-cased, in one block of the run's memory.
class OldFashionedTables final : public FilledTables {
public:
    explicit OldFashionedTables(Memory& memory)
        : block_(memory, kOldFashionedWordCount), table_(block_.items()) {}

    bool ok() const { return block_.ok(); }
    OldFashionedWordTable& table() { return table_; }

private:
    HeapBlock<OldFashionedWordTable::Entry> block_;
    OldFashionedWordTable table_;
};

// The run's filled word list, built on first use; nullptr when its block could not be had.
// Filling draws nothing from the random source.
const OldFashionedWordTable* filledWordList(RunState& state) {
    std::unique_ptr<FilledTables>& slot = state.tables.oldFashioned;
    if (slot == nullptr) {
        auto tables = std::unique_ptr<OldFashionedTables>(
            new (std::nothrow) OldFashionedTables(state.services.memory));
        if (tables == nullptr || !tables->ok()) return nullptr;
        fillOldFashionedWordList(tables->table());
        tables->table().upperCaseKeys();
        slot = std::move(tables);
    }
    return &static_cast<OldFashionedTables&>(*slot).table();
}

}  // namespace

void oldFashionedTranslator(RunState& state) {
    if (state.services.memory.largestFreeBlock() < kOldFashionedMemoryNeeded) {
        state.outOfMemory = true;
        return;
    }
    state.outOfMemory = false;
    const OldFashionedWordTable* table = filledWordList(state);
    if (table == nullptr) {
        // The estimate promised more than the heap gave: as if the test had failed.
        state.outOfMemory = true;
        return;
    }

    OldFashionedScanState scan;
    writeLine(state, {});
    reportStretch(state, LineOrigin::added);

    // The pieces of a long input line are written one after the other as one line; the
    // line counts as blank when its first piece is.
    bool firstPiece = true;
    bool lineBlank = false;
    OldFashionedLine line;
    InputKeyStarts keyStarts;
    while (!inputAtEnd(state) && !state.ioFailed) {
        PieceSource source;
        const LinePiece piece = readInputLine(state, line, source);
        recordIoOutcome(state);
        if (state.ioFailed) break;
        translateOldFashionedPiece(
            line, *table, state.random, scan,
            keyStarts.forPiece(state.inputText, source, line, mapOldFashionedKeyStarts));
        if (firstPiece) lineBlank = isBlankLineIn(line);
        if (piece == LinePiece::more) {
            writeLinePiece(state, line);
            reportStretch(state, LineOrigin::translated);
            firstPiece = false;
            continue;
        }
        scan = {lineBlank, false};
        firstPiece = true;
        writeLineAndEnd(state, line);
        reportStretch(state, LineOrigin::translated);
    }
    if (!state.ioFailed) {
        writeClosing(state);
        reportStretch(state, LineOrigin::added);
    }
}

}  // namespace verbalix::detail
