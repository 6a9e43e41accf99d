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

// What the translation carries from one piece of the input to the next. The pieces of a
// long input line are written one after the other as one line; the line counts as blank
// when its first piece is.
struct OldFashionedPieces {
    explicit OldFashionedPieces(const OldFashionedWordTable& words) : table(words) {}

    const OldFashionedWordTable& table;
    OldFashionedScanState scan;
    bool firstPiece = true;
    bool lineBlank = false;
    OldFashionedLine line;
    InputKeyStarts keyStarts;
};

// Reads, translates and writes the next piece; false when its read failed, which ends the
// loop over the pieces. A failed read or write is left in state. Inlined into both loops,
// as each must be resumable or not on its own (VERBALIX_NEVER_PAUSES); kBuffered for a
// piece that lies in the input buffer whole.
template <bool kBuffered>
[[gnu::always_inline]] inline bool translatePiece(RunState& state, OldFashionedPieces& pieces) {
    OldFashionedLine& line = pieces.line;
    PieceSource source;
    const LinePiece piece = readInputLine<kBuffered>(state, line, source);
    recordIoOutcome(state);
    if (state.ioFailed) return false;
    translateOldFashionedPiece(
        line, pieces.table, state.random, pieces.scan,
        pieces.keyStarts.forPiece(state.inputText, source, line, mapOldFashionedKeyStarts));
    if (pieces.firstPiece) pieces.lineBlank = isBlankLineIn(line);
    if (piece == LinePiece::more) {
        writeLinePiece(state, line);
        reportStretch(state, LineOrigin::translated);
        pieces.firstPiece = false;
        return true;
    }
    pieces.scan = {pieces.lineBlank, false};
    pieces.firstPiece = true;
    writeLineAndEnd(state, line);
    reportStretch(state, LineOrigin::translated);
    return true;
}

// The pieces, from one that lies in the input buffer whole, while the next does too; false
// as translatePiece.
VERBALIX_NEVER_PAUSES bool translateBufferedPieces(RunState& state, OldFashionedPieces& pieces) {
    while (translatePiece<true>(state, pieces)) {
        if (!nextPieceIsBuffered(state.inputText) || inputAtEnd(state) || state.ioFailed)
            return true;
    }
    return false;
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

    writeLine(state, {});
    reportStretch(state, LineOrigin::added);

    OldFashionedPieces pieces(*table);
    while (!inputAtEnd(state) && !state.ioFailed) {
        const bool goOn = kBufferedPiecesApart && nextPieceIsBuffered(state.inputText)
                              ? translateBufferedPieces(state, pieces)
                              : translatePiece<false>(state, pieces);
        if (!goOn) break;
    }
    if (!state.ioFailed) {
        writeClosing(state);
        reportStretch(state, LineOrigin::added);
    }
}

}  // namespace verbalix::detail
