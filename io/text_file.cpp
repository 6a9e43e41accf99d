// SPDX-License-Identifier: MIT
#include "io/text_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "io/line_origins.h"
#include "io/run_state.h"
#include "platform/raw_files.h"
#include "text/block_copy.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verbalix::detail {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kCtrlZ = 26;

// Only these three bytes mean anything when reading; all others are line content.
constexpr bool stopsLine(char c) { return c == kCarriageReturn || c == kLineFeed || c == kCtrlZ; }

// Copies the bytes of [from, end) to `to` up to the first byte that stops a line and
// returns where that byte is, or end. Text has few bytes below 27, so sixteen bytes at a
// time are passed over while none of them is, and the first one is found by counting
// zeros (eight at a time and then byte by byte without SSE2). Each block is stored whole
// as it is tested: `to` has room for all of [from, end), and the bytes stored past the
// stop lie beyond the line's length, so the copy costs no call of memcpy on a size that
// changes from line to line.
// With kNoteTabs, a tab among the bytes copied sets sawTab, from the same blocks (the
// bytes past the stop masked off); the bytes taken one at a time set it whatever they are.
template <bool kNoteTabs>
[[gnu::always_inline]] inline const char* copyToLineStop(const char* from, const char* end,
                                                         char* to, bool& sawTab) {
#if defined(__SSE2__)
    // LF and Ctrl-Z differ only in bit 4: one test with that bit cleared finds both.
    static_assert((kLineFeed | 0x10) == kCtrlZ);
    const __m128i carriageReturn = _mm_set1_epi8(kCarriageReturn);
    const __m128i lineFeed = _mm_set1_epi8(kLineFeed);
    const __m128i notBit4 = _mm_set1_epi8(static_cast<char>(~0x10));
    const __m128i tab = _mm_set1_epi8('\t');
    const auto bitsOf = [](__m128i matches) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(matches)));
    };
    const auto stopBits = [&](__m128i block) {
        return bitsOf(_mm_or_si128(_mm_cmpeq_epi8(block, carriageReturn),
                                   _mm_cmpeq_epi8(_mm_and_si128(block, notBit4), lineFeed)));
    };
    const auto tabBits = [&](__m128i block) { return bitsOf(_mm_cmpeq_epi8(block, tab)); };
    // With kNoteTabs: the tabs before the first stop of `stops` (all of them when there is
    // none).
    const auto noteTabs = [&](std::uint64_t tabs, std::uint64_t stops) {
        sawTab = sawTab || (tabs & ((stops & (0 - stops)) - 1)) != 0;
    };
    // Most lines end within 64 bytes: one test for four blocks.
    for (; end - from >= 64; from += 64, to += 64) {
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
        const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 32));
        const __m128i b3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), b0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), b1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 32), b2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 48), b3);
        const std::uint64_t bits =
            stopBits(b0) | stopBits(b1) << 16 | stopBits(b2) << 32 | stopBits(b3) << 48;
        if constexpr (kNoteTabs) {
            noteTabs(tabBits(b0) | tabBits(b1) << 16 | tabBits(b2) << 32 | tabBits(b3) << 48, bits);
        }
        if (bits != 0) return from + std::countr_zero(bits);
    }
    for (; end - from >= 16; from += 16, to += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), block);
        const std::uint64_t bits = stopBits(block);
        if constexpr (kNoteTabs) noteTabs(tabBits(block), bits);
        if (bits != 0) return from + std::countr_zero(bits);
    }
#endif
    if constexpr (kNoteTabs) sawTab = sawTab || from != end;
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (;;) {
        for (; end - from >= 8; from += 8, to += 8) {
            std::uint64_t word;
            std::memcpy(&word, from, sizeof word);
            std::memcpy(to, &word, sizeof word);
            if (((word - kOnes * (kCtrlZ + 1)) & ~word & kHighBits) != 0) break;
        }
        const char* const stop = end - from >= 8 ? from + 8 : end;
        for (; from != stop; ++from, ++to) {
            if (stopsLine(*from)) return from;
            *to = *from;
        }
        if (from == end) return end;
    }
}

// The errno of a call's negative result. A value that is no errno (LONG_MIN, -2^32 from a
// caller's callback) is EIO: narrowed to an int it could read as success or as nonsense.
int errorOf(long result) {
    constexpr long kLargestErrno = 4095;
    return result < 0 && result >= -kLargestErrno ? static_cast<int>(-result) : EIO;
}

// The status keeps the first failure; lastError the latest, for the front end's message.
void fail(RunState& state, int error) {
    const int code = error > 0 ? error : EIO;
    state.lastError = code;
    if (state.ioStatus == 0) state.ioStatus = code;
    // A call that gave up on the front end's word ends the job as cancelled.
    if (code == ECANCELED) state.cancelled = true;
}

void resetFile(TextFile& file) {
    file.mode = TextFile::Mode::closed;
    file.handle = -1;
    file.position = 0;
    file.count = 0;
    file.carry.clear();
    file.carrySource = {};
    file.endOfData = false;
    file.writeError = 0;
    file.opened = false;
    file.bytesRead = 0;
    file.sizeLookedUp = false;
    file.size.reset();
}

void useHandle(TextFile& file, TextFile::Mode mode, int handle, const std::string& name) {
    resetFile(file);
    file.mode = mode;
    file.handle = handle;
    file.name = name;
}

// Tells the job's watch of `got` more bytes read; false, with the status set and the bytes
// dropped, when it cancels the job.
bool reportProgress(RunState& state, TextFile& file) {
    if (!file.sizeLookedUp) {
        file.size = state.services.files.sizeOf(file.handle);
        file.sizeLookedUp = true;
    }
    if (state.watch->goOn(file.bytesRead, file.size)) return true;
    file.count = 0;
    fail(state, ECANCELED);
    return false;
}

// Writes out what is buffered; the buffer is empty afterwards, written or not.
bool flush(RunState& state, TextFile& file) {
    const std::size_t bytes = file.position;
    file.position = 0;
    if (bytes == 0) return true;
    const long wrote = state.services.files.write(file.handle, file.buffer.data(), bytes);
    if (wrote >= 0 && static_cast<std::size_t>(wrote) >= bytes) {
        if (state.lineOrigins != nullptr)
            state.lineOrigins->outputWritten({file.buffer.data(), bytes});
        return true;
    }
    file.writeError = wrote < 0 ? errorOf(wrote) : EIO;
    fail(state, file.writeError);
    return false;
}

// Makes at least one unread byte of the input available. False at the end of the data,
// and when the read fails (the status is set then, and that also counts as no more data).
bool fill(RunState& state, TextFile& file) {
    if (file.position < file.count) return true;
    if (file.endOfData) return false;
    file.position = 0;
    file.count = 0;
    // Whoever feeds a pipe or types at a terminal sees the translation of what came so
    // far before more is awaited. Input that is there already costs no write of its own.
    TextFile& output = state.outputText;
    if (output.mode == TextFile::Mode::writing && output.position > 0 &&
        state.services.files.readWouldWait(file.handle) && !flush(state, output)) {
        return false;
    }
    const long got = state.services.files.read(file.handle, file.buffer.data(), file.buffer.size());
    if (got < 0) {
        fail(state, errorOf(got));
        return false;
    }
    if (got == 0) {
        file.endOfData = true;
        return false;
    }
    file.count = std::min(static_cast<std::size_t>(got), file.buffer.size());
    if (state.lineOrigins != nullptr)
        state.lineOrigins->inputRead({file.buffer.data(), file.count});
    file.bytesRead += file.count;
    ++file.reads;
    return state.watch == nullptr || reportProgress(state, file);
}

// fill(), with the usual case, a byte left in the buffer, told without a call.
inline bool hasUnreadByte(RunState& state, TextFile& file) {
    return file.position < file.count || fill(state, file);
}

// Takes the line end that starts at the current byte: CR, CR LF or a lone LF.
inline void takeLineEnd(RunState& state, TextFile& file) {
    const char first = file.buffer[file.position++];
    if (first == kCarriageReturn && hasUnreadByte(state, file) &&
        file.buffer[file.position] == kLineFeed) {
        ++file.position;
    }
}

// How many bytes at the end of text begin a UTF-8 character without completing it: a
// lead byte and fewer continuation bytes than it announces (0 to 3).
int incompleteUtf8Tail(std::string_view text) {
    const int size = static_cast<int>(text.size());
    for (int back = 1; back <= 3 && back <= size; ++back) {
        const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(size - back)]);
        if ((c & 0xC0) == 0x80) continue;
        const int announced = c >= 0xF5 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
        return announced > back ? back : 0;
    }
    return 0;
}

// A full piece of a line that goes on: keep it up to its last blank or tab, or else up to
// a UTF-8 character that the width would cut, and carry the rest over to the next piece,
// so that no character is lost or split.
void breakLongLine(const char* text, int& length, Line& carry) {
    const std::string_view line(text, static_cast<std::size_t>(length));
    int keep = length;
    while (keep >= 1 && line[keep - 1] != ' ' && line[keep - 1] != '\t') --keep;
    if (keep == 0) keep = length - incompleteUtf8Tail(line);
    carry = line.substr(static_cast<std::size_t>(keep));
    length = keep;
}

}  // namespace

namespace {

// The buffer for a file about to be opened; false (and ENOMEM) without memory for it.
bool reserveBuffer(RunState& state, TextFile& file) {
    if (file.buffer.reserve()) return true;
    fail(state, ENOMEM);
    return false;
}

}  // namespace

void openForReading(RunState& state, TextFile& file, const std::string& name) {
    if (file.mode != TextFile::Mode::closed) closeText(state, file);
    if (!reserveBuffer(state, file)) return;
    const int handle = state.services.files.openForReading(name);
    if (handle < 0) {
        fail(state, errorOf(handle));
        return;
    }
    useHandle(file, TextFile::Mode::reading, handle, name);
    file.opened = true;
}

void openForWriting(RunState& state, TextFile& file, const std::string& name, bool namedByUser) {
    if (file.mode != TextFile::Mode::closed) closeText(state, file);
    if (!reserveBuffer(state, file)) return;
    const TextFile& input = state.inputText;
    const int inputHandle =
        &input != &file && input.mode != TextFile::Mode::closed ? input.handle : -1;
    const int handle = state.services.files.openForWriting(name, inputHandle, namedByUser);
    if (handle == -kOwnedByAnotherUser) {
        state.refusalReason = "owned by another user";
        fail(state, EACCES);
        return;
    }
    if (handle < 0) {
        fail(state, errorOf(handle));
        return;
    }
    useHandle(file, TextFile::Mode::writing, handle, name);
    file.opened = true;
}

void attachForReading(RunState& state, TextFile& file, int handle, const std::string& name) {
    if (reserveBuffer(state, file)) useHandle(file, TextFile::Mode::reading, handle, name);
}

void attachForWriting(RunState& state, TextFile& file, int handle, const std::string& name) {
    if (reserveBuffer(state, file)) useHandle(file, TextFile::Mode::writing, handle, name);
}

void closeText(RunState& state, TextFile& file) {
    if (file.mode == TextFile::Mode::closed) return;
    if (file.mode == TextFile::Mode::writing) flush(state, file);
    const int result = state.services.files.close(file.handle);
    if (result < 0) fail(state, errorOf(result));
    resetFile(file);
}

void discardOutput(RunState& state, TextFile& file) {
    if (file.mode == TextFile::Mode::closed) return;
    file.position = 0;
    if (file.opened) state.services.files.removeOutput(file.name, file.handle);
    state.services.files.close(file.handle);
    resetFile(file);
}

int takeIoStatus(RunState& state) {
    const int status = state.ioStatus;
    state.ioStatus = 0;
    return status;
}

namespace {

// The rest of readInputPiece, from `length` bytes of the piece already in `text`: whole
// runs of ordinary bytes from the buffer up to a line end, a Ctrl-Z, the end of the data
// or the width of the line. `from` is where the piece's first byte lies in the buffer
// (null when it does not): if no read fills the buffer again on the way, the piece lies
// there in one run, and with a source that is told.
LinePiece readRestOfPiece(RunState& state, TextFile& file, char* text, int& length,
                          PieceSource from, PieceSource* source) {
    bool stopped = false;
    while (length < kLineWidth && fill(state, file)) {
        const char* begin = file.buffer.data() + file.position;
        const std::size_t room =
            std::min(file.count - file.position, static_cast<std::size_t>(kLineWidth - length));
        const char* end = begin + room;
        bool sawTab = false;  // the piece is not looked at for tabs here
        const char* at = copyToLineStop<false>(begin, end, text + length, sawTab);
        const auto taken = static_cast<std::size_t>(at - begin);
        length += static_cast<int>(taken);
        file.position += taken;
        if (at != end) {
            stopped = true;
            break;
        }
    }
    if (state.ioStatus != 0) return LinePiece::last;
    const PieceSource whole =
        from.bytes != nullptr && from.read == file.reads ? from : PieceSource{};
    if (source != nullptr) *source = whole;
    if (!stopped) {
        // Either the data has ended or the line is full; a full line may end right here.
        if (length < kLineWidth || !fill(state, file)) return LinePiece::last;
        if (!stopsLine(file.buffer[file.position])) {
            breakLongLine(text, length, file.carry);
            // The carry follows the piece in the buffer, up to where reading goes on.
            file.carrySource = whole.bytes != nullptr
                                   ? PieceSource{whole.bytes + length, whole.read}
                                   : PieceSource{};
            return LinePiece::more;
        }
    }
    // A Ctrl-Z is left where it is: it ends the input for good.
    if (file.buffer[file.position] != kCtrlZ) takeLineEnd(state, file);
    return LinePiece::last;
}

// readInputPiece; with kNoteTabs, sets sawTab unless the piece is known to hold no tab, and
// with a source, tells it where a piece that lies in the buffer in one run came from.
// Inlined into each reader, so that readBufferedPiece has a copy of its own.
template <bool kNoteTabs>
[[gnu::always_inline]] inline LinePiece readPiece(RunState& state, char* text, int& length,
                                                  bool& sawTab, PieceSource* source) {
    length = 0;
    if (state.ioStatus != 0) return LinePiece::last;
    TextFile& file = state.inputText;
    if (file.mode != TextFile::Mode::reading) {
        fail(state, EBADF);
        return LinePiece::last;
    }
    PieceSource from;
    if (!file.carry.empty()) {
        length = file.carry.length();
        std::memcpy(text, file.carry.data(), static_cast<std::size_t>(length));
        file.carry.clear();
        from = file.carrySource;
    } else if (file.position < file.count) {
        // The usual line ends in the buffer within the width: the first run of the loop
        // below, with nothing to fill and nothing else to check.
        const char* begin = file.buffer.data() + file.position;
        const char* end =
            begin + std::min(file.count - file.position, static_cast<std::size_t>(kLineWidth));
        from = {begin, file.reads};
        const char* at = copyToLineStop<kNoteTabs>(begin, end, text, sawTab);
        length = static_cast<int>(at - begin);
        file.position += static_cast<std::size_t>(length);
        if (at != end) {
            // Before the line end is taken, which may fill the buffer again.
            if (source != nullptr) *source = from;
            if (*at != kCtrlZ) takeLineEnd(state, file);
            return LinePiece::last;
        }
    }
    // A piece from the carry or from more than one run is not looked at for tabs.
    sawTab = true;
    return readRestOfPiece(state, file, text, length, from, source);
}

}  // namespace

LinePiece readInputPiece(RunState& state, char* text, int& length) {
    bool sawTab = false;
    return readPiece<false>(state, text, length, sawTab, nullptr);
}

LinePiece readInputPiece(RunState& state, char* text, int& length, bool& mayHoldTab) {
    mayHoldTab = false;
    return readPiece<true>(state, text, length, mayHoldTab, nullptr);
}

LinePiece readInputPiece(RunState& state, char* text, int& length, PieceSource& source) {
    bool sawTab = false;
    source = {};
    return readPiece<false>(state, text, length, sawTab, &source);
}

LinePiece readInputPiece(RunState& state, char* text, int& length, bool& mayHoldTab,
                         PieceSource& source) {
    mayHoldTab = false;
    source = {};
    return readPiece<true>(state, text, length, mayHoldTab, &source);
}

LinePiece readBufferedPiece(RunState& state, char* text, int& length, PieceSource& source) {
    bool sawTab = false;
    source = {};
    return readPiece<false>(state, text, length, sawTab, &source);
}

LinePiece readBufferedPiece(RunState& state, char* text, int& length, bool& mayHoldTab,
                            PieceSource& source) {
    mayHoldTab = false;
    source = {};
    return readPiece<true>(state, text, length, mayHoldTab, &source);
}

bool inputAtEnd(RunState& state) {
    if (state.ioStatus != 0) return false;
    TextFile& file = state.inputText;
    if (file.mode != TextFile::Mode::reading) return true;
    if (!file.carry.empty()) return false;
    if (!hasUnreadByte(state, file)) return true;
    return file.buffer[file.position] == kCtrlZ;
}

void writeOutput(RunState& state, std::string_view text) {
    if (state.ioStatus != 0) return;
    TextFile& file = state.outputText;
    if (file.mode != TextFile::Mode::writing) {
        fail(state, EBADF);
        return;
    }
    // Once a block is lost, later text would follow a gap: the output stays failed.
    if (file.writeError != 0) {
        fail(state, file.writeError);
        return;
    }
    while (!text.empty()) {
        const std::size_t taken = std::min(file.buffer.size() - file.position, text.size());
        std::memcpy(file.buffer.data() + file.position, text.data(), taken);
        file.position += taken;
        text.remove_prefix(taken);
        if (file.position == file.buffer.size() && !flush(state, file)) return;
    }
}

void endOutputLine(RunState& state) { writeOutput(state, state.lineEnd); }

void recordIoOutcome(RunState& state) { state.ioFailed = takeIoStatus(state) != 0; }

namespace {

// writeOutput for text that lies at the start of a buffer of `capacity` bytes: where the
// output buffer has room, the text goes in as whole blocks (the bytes behind it in the
// output buffer are overwritten by what follows or never written out). Inlined into its
// two callers: one call per line less.
[[gnu::always_inline]] inline void writeFromLine(RunState& state, const char* text,
                                                 std::size_t length, std::size_t capacity) {
    TextFile& file = state.outputText;
    const std::size_t span = blockCopySpan(length);
    if (state.ioStatus == 0 && file.mode == TextFile::Mode::writing && file.writeError == 0 &&
        span <= capacity && span <= file.buffer.size() - file.position) {
        copyBlocks(file.buffer.data() + file.position, text, length);
        file.position += length;
        // As writeOutput: a buffer that is full goes out at once.
        if (file.position == file.buffer.size()) flush(state, file);
        return;
    }
    writeOutput(state, {text, length});
}

}  // namespace

void writeLinePiece(RunState& state, const char* text, std::size_t length, std::size_t capacity) {
    writeFromLine(state, text, length, capacity);
    recordIoOutcome(state);
}

void writeLineAndEnd(RunState& state, char* text, std::size_t length, std::size_t capacity) {
    const std::string_view end = state.lineEnd;
    if (capacity - length >= end.size()) {
        char* const at = text + length;
        if (end.size() == 2) {
            at[0] = end[0];
            at[1] = end[1];
        } else {
            for (std::size_t i = 0; i < end.size(); ++i) at[i] = end[i];
        }
        writeFromLine(state, text, length + end.size(), capacity);
    } else {
        writeOutput(state, {text, length});
        endOutputLine(state);
    }
    recordIoOutcome(state);
}

}  // namespace verbalix::detail
