// SPDX-License-Identifier: MIT
#include "modern/modern_translator.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "io/filled_tables.h"
#include "io/line_origins.h"
#include "io/text_file.h"
#include "modern/modern_line.h"
#include "modern/phrase_table.h"
#include "platform/memory.h"
#include "text/blank_line.h"
#include "text/characters.h"

namespace verbalix::detail {

const TranslationStyle modernStyle{"MODERN.TMP", &modernTranslator, false};

namespace {

inline constexpr std::string_view kRemarkIndent = "        ";

// The four filled tables, each in its own block of the run's memory.
class ModernTables final : public FilledTables {
public:
    // Takes the blocks in turn and stops at the first the heap refuses.
    bool takeBlocks(Memory& memory) {
        wordBlock_.emplace(memory, kModernWordCount);
        if (!wordBlock_->ok()) return false;
        caveatBlock_.emplace(memory, kCaveatCount);
        if (!caveatBlock_->ok()) return false;
        phraseBlock_.emplace(memory, kModernPhraseCount);
        if (!phraseBlock_->ok()) return false;
        remarkBlock_.emplace(memory, kClosingRemarkCount);
        return remarkBlock_->ok();
    }

    // Once, after takeBlocks succeeded. Draws nothing from the random source.
    void fill() {
        fillModernWordList(words_.emplace(wordBlock_->items()));
        words_->upperCaseKeys();
        fillCaveatSentences(caveats_.emplace(caveatBlock_->items()));
        fillModernPhraseTable(phrases_.emplace(phraseBlock_->items()));
        fillClosingRemarks(remarks_.emplace(remarkBlock_->items()));
    }

    const ModernWordTable& words() const { return *words_; }
    const CaveatList& caveats() const { return *caveats_; }
    const ModernPhraseTable& phrases() const { return *phrases_; }
    const ClosingRemarkList& remarks() const { return *remarks_; }

private:
    std::optional<HeapBlock<ModernWordTable::Entry>> wordBlock_;
    std::optional<HeapBlock<CaveatList::Entry>> caveatBlock_;
    std::optional<HeapBlock<PhrasePair>> phraseBlock_;
    std::optional<HeapBlock<ClosingRemarkList::Entry>> remarkBlock_;
    std::optional<ModernWordTable> words_;
    std::optional<CaveatList> caveats_;
    std::optional<ModernPhraseTable> phrases_;
    std::optional<ClosingRemarkList> remarks_;
};

// The run's filled tables, built on first use; nullptr when a block could not be had, and
// then the blocks taken so far have gone back.
const ModernTables* filledTables(RunState& state) {
    std::unique_ptr<FilledTables>& slot = state.tables.modern;
    if (slot == nullptr) {
        auto tables = std::unique_ptr<ModernTables>(new (std::nothrow) ModernTables);
        if (tables == nullptr || !tables->takeBlocks(state.services.memory)) return nullptr;
        tables->fill();
        slot = std::move(tables);
    }
    return &static_cast<const ModernTables&>(*slot);
}

// What the translation carries from one piece of the input to the next. The pieces of a
// long input line are written one after the other as one line. The first piece gives the
// indent and decides whether the line is blank, and with it the caveat; the paragraph
// state changes after the last, so every piece is scanned in the state that the line
// before left.
struct ModernPieces {
    explicit ModernPieces(const ModernTables& filled) : tables(filled) {}

    const ModernTables& tables;
    bool previousLineBlank = false;
    bool firstPiece = true;
    bool lineBlank = false;
    ModernLine line;
    InputKeyStarts keyStarts;
};

// Reads, translates and writes the next piece; false when its read failed, which ends the
// loop over the pieces. A failed read or write is left in state. Inlined into both loops,
// as each must be resumable or not on its own (VERBALIX_NEVER_PAUSES); kBuffered for a
// piece that lies in the input buffer whole.
template <bool kBuffered>
[[gnu::always_inline]] inline bool translatePiece(RunState& state, ModernPieces& pieces) {
    ModernLine& line = pieces.line;
    bool mayHoldTab = true;
    PieceSource source;
    const LinePiece piece = readInputLine<kBuffered>(state, line, mayHoldTab, source);
    if (mayHoldTab) expandTabs(line);
    // The passes keep a blank line blank and leave text in any other: the piece as read
    // tells.
    if (pieces.firstPiece) pieces.lineBlank = isBlankLineIn(line);
    if (pieces.firstPiece && !pieces.lineBlank) {
        // Any indent past the largest is the same fallback, so one blank more is counted.
        const int indent = leadingBlanks(line, kLargestCaveatIndent + 1);
        state.paragraphIndent = indent > kLargestCaveatIndent ? kFallbackIndent : indent;
    }
    recordIoOutcome(state);
    if (state.ioFailed) return false;

    // Key starts found in the input block hold for a line as read, not once tabs move it.
    modernPhrasePass(
        line, pieces.tables.phrases(), state.random,
        mayHoldTab ? KeyStarts{}
                   : pieces.keyStarts.forPiece(state.inputText, source, line, mapModernKeyStarts));
    modernWordScan(line, pieces.tables.words(), state.random, pieces.previousLineBlank);

    if (pieces.firstPiece && pieces.lineBlank && state.paragraphOpen) {
        writeOutput(state,
                    repeatChar(' ', static_cast<std::uint8_t>(state.paragraphIndent)).view());
        const CaveatList& caveats = pieces.tables.caveats();
        writeOutput(
            state,
            caveats.entry(static_cast<int>(state.random.randomBelow(kCaveatCount)) + 1).view());
        endOutputLine(state);
        reportStretch(state, LineOrigin::added);
    }
    if (piece == LinePiece::more) {
        writeLinePiece(state, line);
        reportStretch(state, LineOrigin::translated);
        pieces.firstPiece = false;
        return true;
    }
    pieces.previousLineBlank = pieces.lineBlank;
    state.paragraphOpen = !pieces.lineBlank;
    pieces.firstPiece = true;

    writeLineAndEnd(state, line);
    reportStretch(state, LineOrigin::translated);
    return true;
}

// The pieces, from one that lies in the input buffer whole, while the next does too; false
// as translatePiece.
VERBALIX_NEVER_PAUSES bool translateBufferedPieces(RunState& state, ModernPieces& pieces) {
    while (translatePiece<true>(state, pieces)) {
        if (!nextPieceIsBuffered(state.inputText) || state.ioFailed || inputAtEnd(state))
            return true;
    }
    return false;
}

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
    // same way.
    const ModernTables* tables = filledTables(state);
    if (tables == nullptr) {
        state.outOfMemory = true;
        return;
    }
    state.outOfMemory = false;
    state.random.randomizeFromClock(state.services.clock.timeOfDay());

    endOutputLine(state);
    for (std::string_view line : kDisclaimer) {
        writeOutput(state, line);
        endOutputLine(state);
    }
    endOutputLine(state);
    reportStretch(state, LineOrigin::added);

    ModernPieces pieces(*tables);
    while (!state.ioFailed && !inputAtEnd(state)) {
        const bool goOn = kBufferedPiecesApart && nextPieceIsBuffered(state.inputText)
                              ? translateBufferedPieces(state, pieces)
                              : translatePiece<false>(state, pieces);
        if (!goOn) break;
    }

    // A line whose next piece could not be read still ends before the closing block.
    if (!pieces.firstPiece) endOutputLine(state);
    writeClosingRemark(state, tables->remarks());
    reportStretch(state, LineOrigin::added);
}

}  // namespace verbalix::detail
