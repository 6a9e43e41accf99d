// SPDX-License-Identifier: MIT
// The text-file layer through which the translators read lines and write text.
//
// A failure leaves a pending status in RunState::ioStatus; while it is pending every read,
// write and line end does nothing, until takeIoStatus() takes it. Lines end at CR, CR LF
// or a lone LF; input ends at the first Ctrl-Z. A line longer than 255 characters is read
// in pieces, so that nothing before the Ctrl-Z is lost: each piece ends after its last
// blank or tab within 255 characters, or, where there is none, at 255 less a UTF-8
// character that would be cut there, which begins the next piece instead.
//
// Before a read waits for input that has not arrived yet (a pipe, a terminal), the text
// written so far goes out, so that a filter answers each line as it comes. After each
// refill of the input the running job's watch (RunState::watch) is told, and may cancel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/key_start_map.h"
#include "text/line_string.h"

namespace verbalix::detail {

struct RunState;

// A file's buffer of fixed size, not zeroed: every byte is written by a read or by the
// output before it is looked at, and zeroing two 64 KiB buffers took 6 % of the
// instructions of translating a one-line file. Its bytes come on the file's first open
// (reserve), so that a run state can be made without memory to spare and without an
// exception, and a shortage is the open's failure.
class FileBuffer {
public:
    explicit FileBuffer(std::size_t size) : size_(size) {}

    // True when the bytes are there; false when there is no memory for them.
    bool reserve() {
        if (!bytes_) bytes_.reset(static_cast<char*>(std::malloc(size_)));
        return bytes_ != nullptr;
    }
    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    char& operator[](std::size_t i) { return bytes_.get()[i]; }
    char operator[](std::size_t i) const { return bytes_.get()[i]; }

private:
    struct Free {
        void operator()(char* bytes) const noexcept { std::free(bytes); }
    };
    std::unique_ptr<char, Free> bytes_;
    std::size_t size_;
};

// Where a piece was copied from: `bytes` of the input buffer as read number `read`
// (TextFile::reads) left it, for a piece whose bytes lie there in one run (the usual line,
// and the pieces of a long one while no read fills the buffer again); null for any other.
struct PieceSource {
    const char* bytes = nullptr;
    std::uint64_t read = 0;
};
class TextFile {
public:
    enum class Mode { closed, reading, writing };

    explicit TextFile(std::size_t bufferSize) : buffer(bufferSize == 0 ? 1 : bufferSize) {}

    Mode mode = Mode::closed;
    int handle = -1;
    std::string name;
    FileBuffer buffer;
    std::size_t position = 0;  // next byte to read, or bytes buffered for writing
    std::size_t count = 0;     // valid bytes when reading
    // The rest of a long line's piece after its break: the start of the next piece, and
    // where it lies in the buffer.
    Line carry;
    PieceSource carrySource;
    // The data has ended; a terminal is not asked again after its end-of-file.
    bool endOfData = false;
    // How many reads have filled the buffer so far: which of them the bytes are from.
    std::uint64_t reads = 0;
    // errno of a write that failed or came up short, or 0. The file stays failed: what
    // follows a lost block must not land after it as if nothing was missing.
    int writeError = 0;
    // Opened by name (not attached to a handle that was open already).
    bool opened = false;
    // For the progress reports: the bytes read, and the file's size once looked up.
    std::uint64_t bytesRead = 0;
    bool sizeLookedUp = false;
    std::optional<std::uint64_t> size;
};

// Every open and attach fails with ENOMEM when there is no memory for the file's buffer.
void openForReading(RunState& state, TextFile& file, const std::string& name);
// Refuses (ioStatus set, nothing truncated) the open input itself, a symlink and a
// directory, and anything but a regular file unless the user named it (RawFiles); another
// user's file in a sticky directory with EACCES and the refusal reason.
void openForWriting(RunState& state, TextFile& file, const std::string& name,
                    bool namedByUser = false);
// Flushes a file open for writing, then closes it, whatever ioStatus holds.
void closeText(RunState& state, TextFile& file);
int takeIoStatus(RunState& state);
// Ends a cancelled job's output: what is buffered is dropped, a file opened by name is
// removed (RawFiles::removeOutput), and the file is closed. Sets no status.
void discardOutput(RunState& state, TextFile& file);
// Uses an already open handle (standard input or output of a filter) as the file.
void attachForReading(RunState& state, TextFile& file, int handle, const std::string& name);
void attachForWriting(RunState& state, TextFile& file, int handle, const std::string& name);

// Where a piece that readInputLine gave stands in its input line.
enum class LinePiece {
    last,  // the line ended after it (or the input did, or the read failed)
    more,  // the line goes on: the next read gives its next piece
};

// The operations of the translators; they work on state.inputText / state.outputText.
// readInputPiece gives the next line, or the next piece of a long one (at most kLineWidth
// characters), into `text`, which has room for kLineWidth characters, and sets `length`.
// With mayHoldTab, also false when the piece holds no tab and true when it may (the usual
// line is looked at as it is read, others are not), for a reader that expands tabs. With
// a source, also where the piece came from.
LinePiece readInputPiece(RunState& state, char* text, int& length);
LinePiece readInputPiece(RunState& state, char* text, int& length, bool& mayHoldTab);
LinePiece readInputPiece(RunState& state, char* text, int& length, PieceSource& source);
LinePiece readInputPiece(RunState& state, char* text, int& length, bool& mayHoldTab,
                         PieceSource& source);
// readInputPiece in a function of its own, for a piece that nextPieceIsBuffered holds for:
// the WebAssembly module's loops that never pause (VERBALIX_NEVER_PAUSES) read through it,
// so that none of their reading runs as resumable code.
LinePiece readBufferedPiece(RunState& state, char* text, int& length, PieceSource& source);
LinePiece readBufferedPiece(RunState& state, char* text, int& length, bool& mayHoldTab,
                            PieceSource& source);
// readInputPiece (with kBuffered, readBufferedPiece) into any line at least kLineWidth
// wide: the translator's own working line takes it without a copy through a Line.
template <bool kBuffered = false, int W, class... Facts>
requires(W >= kLineWidth) LinePiece
    readInputLine(RunState& state, LineString<W>& line, Facts&... facts) {
    int length = 0;
    LinePiece piece;
    if constexpr (kBuffered) {
        piece = readBufferedPiece(state, line.data(), length, facts...);
    } else {
        piece = readInputPiece(state, line.data(), length, facts...);
    }
    line.setLength(length);
    return piece;
}

// True when the next piece, its line end and the byte after them that readInputPiece may
// look at all lie in the input buffer: reading that piece cannot read the file, and so
// reports no progress either. A piece takes at most kLineWidth bytes and a CR LF.
inline bool nextPieceIsBuffered(const TextFile& input) {
    constexpr std::size_t kMostBytesLookedAt = kLineWidth + 2;
    return input.position < input.count && input.count - input.position > kMostBytesLookedAt;
}

// In the WebAssembly module a progress report may pause the translation, and only the
// functions on the stack then are made resumable, which slows them (js/CMakeLists.txt).
// There a translator takes the pieces that nextPieceIsBuffered holds for in a loop of its
// own, which never reads and so never pauses (VERBALIX_NEVER_PAUSES keeps it a function of
// its own), and runs as it is. Natively one loop takes every piece: the two loops were 4 %
// slower there.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kBufferedPiecesApart = true;
#define VERBALIX_NEVER_PAUSES [[gnu::noinline]]
#else
inline constexpr bool kBufferedPiecesApart = false;
#define VERBALIX_NEVER_PAUSES
#endif

// The key starts of the input buffer for a phrase pass, found once per filling of the
// buffer where the pieces read from it in one run ask; such a piece gets its place in
// them, any other none. `map(keyStartMap, bytes, size)` makes the map, false where it
// cannot.
class InputKeyStarts {
public:
    template <int W, class Map>
    KeyStarts forPiece(const TextFile& input, const PieceSource& source, const LineString<W>& piece,
                       Map map) {
        if (source.bytes == nullptr || source.read != input.reads) return {};
        if (read_ != input.reads) {
            read_ = input.reads;
            size_ = input.count;
            found_ = map(starts_, input.buffer.data(), size_);
        }
        const auto at = static_cast<std::size_t>(source.bytes - input.buffer.data());
        // A read that found the end leaves the buffer's count at 0: only what was mapped
        // counts.
        const auto length = static_cast<std::size_t>(piece.length());
        if (!found_ || at + length > size_ || length > KeyStartMap::kChunk) return {};
        starts_.cover(at, length);
        return {&starts_, at};
    }

private:
    KeyStartMap starts_;
    std::uint64_t read_ = 0;  // the buffer's reads count from 1
    std::size_t size_ = 0;
    bool found_ = false;
};

bool inputAtEnd(RunState& state);
void writeOutput(RunState& state, std::string_view text);
void endOutputLine(RunState& state);
void recordIoOutcome(RunState& state);

// A piece of a long line (no line end) and recordIoOutcome: the same bytes, flushes and
// outcome as writeOutput and recordIoOutcome. `text` lies in a buffer of `capacity` bytes.
void writeLinePiece(RunState& state, const char* text, std::size_t length, std::size_t capacity);
template <int W>
void writeLinePiece(RunState& state, const LineString<W>& line) {
    writeLinePiece(state, line.data(), static_cast<std::size_t>(line.length()),
                   static_cast<std::size_t>(W));
}

// A translated line, its line end and recordIoOutcome in one step: the same bytes, flushes
// and outcome as writeOutput, endOutputLine and recordIoOutcome, with one write instead
// of two where the line end fits in the buffer behind the text (which it may overwrite).
void writeLineAndEnd(RunState& state, char* text, std::size_t length, std::size_t capacity);
template <int W>
void writeLineAndEnd(RunState& state, LineString<W>& line) {
    writeLineAndEnd(state, line.data(), static_cast<std::size_t>(line.length()),
                    static_cast<std::size_t>(W));
}

}  // namespace verbalix::detail
