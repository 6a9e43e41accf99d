// SPDX-License-Identifier: MIT
// libverbalix: the joke translator as a C++ library.
//
//     verbalix::Session session(42);  // the random state, as verbalix-cli --seed 42
//     verbalix::Result<std::string> text =
//         session.translate(verbalix::Style::oldFashioned, "It was late.\n");
//     if (!text) std::cerr << text.error().message() << "\n";
//     else std::cout << *text;
//
// A Session is one run of verbalix-cli: its random state and the modern style's paragraph
// state carry over from one translation to the next exactly as from one FILE to the next
// of one command line. Every translation gives the bytes the program writes for a file
// of that content. Failures are returned, never thrown; a Result must be looked at.
//
// A translation can be followed and cancelled through Options::progress. A cancelled
// translation fails with ErrorCode::cancelled and leaves the session exactly as it was
// before the call (random state, paragraph state, tables), so that the next translation
// gives what it would have given without it. It gives no text, writes no more to a sink
// or descriptor (the blocks that went out before stay there, without the text's end), and
// removes the output file of a file job.
//
// Threads: sessions share nothing, so each thread may use its own. A session runs one call
// at a time: a call while another runs (from one of its callbacks, or from another thread
// without the caller's lock) is refused with invalidArgument, reason "session in use".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#define VERBALIX_API __attribute__((visibility("default")))

namespace verbalix {

// The two translations.
enum class Style {
    oldFashioned,  // mock-biblical; output file OLDSTYLE.TMP
    modern,        // euphemistic and hedging; output file MODERN.TMP
};

// The line ends written; lines are read ending in CR, CR LF or LF alike.
enum class LineEnd { crLf, lf };

// A local time of day, from which each modern translation seeds the random state.
struct ClockTime {
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..59
    int hundredths = 0;  // 0..99
};

// How far a translation has read: the bytes of input so far, and how many there are in
// all when that is known (a text in memory, a regular file; none for a stream).
struct Progress {
    std::uint64_t done = 0;
    std::optional<std::uint64_t> total;
};

// A progress callback's answer.
enum class Decision { goOn, cancel };

// Asked after each refill of the input (every 64 KiB), and again whenever a signal
// interrupts a read, write or open that waits (for a pipe, a terminal, a FIFO's other
// end): a signal handler that sets a flag can so cancel a translation that is blocked. An
// exception it throws cancels the translation and is rethrown once the session is back
// in order. It must not use the session it reports on.
using ProgressCallback = std::function<Decision(const Progress&)>;

// How one translation writes; the defaults are those of verbalix-cli. Every translation
// checks them first and refuses values outside their ranges with invalidArgument.
struct Options {
    LineEnd lineEnd = LineEnd::crLf;
    // A fixed time for the modern reseed (as --clock); none: the real local time.
    std::optional<ClockTime> clock;
    // Told how the translation goes; cancels it by answering Decision::cancel. Empty: the
    // translation runs to its end, and a signal never ends a wait.
    ProgressCallback progress{};
};

// What kind of change a span of the output is.
enum class ChangeKind {
    replaced,      // input text gave way to other text: a word, a phrase, a letter's case, a tab
    insertedWord,  // put in within a line: an interjection ("Verily, "), an opener, a hedge
    insertedLine,  // whole lines of the translator's own: the disclaimer, a caveat, the
                   // blessing, a closing remark (each with its line end)
};

// One span of the output that differs from the input, with the input span it stands for:
// byte offsets into the output and the input. An insertion has inputLength 0 and stands
// before the input byte at inputOffset. A line end written differently from the one read
// (LF read, CR LF written) is a replaced span of its own.
struct Change {
    std::size_t outputOffset = 0;
    std::size_t outputLength = 0;
    std::size_t inputOffset = 0;
    std::size_t inputLength = 0;
    ChangeKind kind = ChangeKind::replaced;

    friend bool operator==(const Change&, const Change&) = default;
};

// A translation and its changes, sorted by outputOffset and not overlapping. Outside the
// changes the output holds the input's bytes as they were, in order.
struct Translation {
    std::string text;
    std::vector<Change> changes;
};

// Takes the next stretch of output and the changes within it, whose offsets count from
// the start of the whole output: 0 when done, otherwise an errno value for the failure.
using ChangeSink = std::function<int(std::string_view output, std::span<const Change> changes)>;

// What went wrong. The first four are the program's own failure messages.
enum class ErrorCode {
    none = 0,
    fileNotFound = 1,      // "File not found": the input cannot be read
    cannotOpenOutput = 2,  // "Cannot open output file": refused or not creatable
    notEnoughMemory = 3,   // "Not enough memory": too little memory (ENOMEM) to go on
    ioError = 4,           // "Input/Output error": a read or write failed; output incomplete
    viewerNotFound = 5,    // no viewer program could be started
    invalidArgument = 6,   // "Invalid argument": a bad style or option, a moved-from or busy
                           // session
    cancelled = 7,         // "Cancelled": on the progress callback's word; nothing changed
};

// The documented message of a code, e.g. "File not found"; "" for none.
VERBALIX_API std::string_view errorText(ErrorCode code) noexcept;

// The name of the file a style writes beside its input: "OLDSTYLE.TMP", "MODERN.TMP";
// "" for a value outside the enumeration.
VERBALIX_API std::string_view outputName(Style style) noexcept;

// A failure: its code, the path it concerns and the operating system's reason.
struct Error {
    ErrorCode code = ErrorCode::none;
    std::string path;     // the file concerned, as verbalix-cli names it: "-" for a stream
    int systemError = 0;  // errno of the failing call, or 0
    std::string reason;   // strerror(systemError), or an explanation of our own; may be empty

    // The documented message with the reason in parentheses, e.g.
    // "File not found (No such file or directory)".
    std::string message() const {
        std::string text(errorText(code));
        if (!reason.empty()) text.append(" (").append(reason).append(")");
        return text;
    }
};

// Thrown by Result::value() when there is no value: asking for it was the caller's bug.
class BadResultAccess : public std::logic_error {
public:
    explicit BadResultAccess(const Error& error)
        : std::logic_error("verbalix: no value: " + error.message()), error_(error) {}
    const Error& error() const noexcept { return error_; }

private:
    Error error_;
};

// A value or an Error; true when it holds the value.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    explicit operator bool() const noexcept { return value_.has_value(); }
    bool ok() const noexcept { return value_.has_value(); }
    // The value; throws BadResultAccess when this holds an error.
    T& value() & {
        if (!value_) throw BadResultAccess(error_);
        return *value_;
    }
    const T& value() const& {
        if (!value_) throw BadResultAccess(error_);
        return *value_;
    }
    T&& value() && { return std::move(value()); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // The failure; code none while this holds a value.
    const Error& error() const noexcept { return error_; }

private:
    std::optional<T> value_;
    Error error_;
};

// Success or an Error; true on success.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}

    explicit operator bool() const noexcept { return error_.code == ErrorCode::none; }
    bool ok() const noexcept { return error_.code == ErrorCode::none; }
    const Error& error() const noexcept { return error_; }

private:
    Error error_;
};

// Gives up to size bytes of input into buffer: the number given, 0 at the end of the
// input, or a negative errno value (-EIO...) for a failed read; -ECANCELED cancels the
// translation as the progress callback does.
using Source = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;
// Takes all size bytes of output: 0 when done, otherwise an errno value for the failure;
// ECANCELED cancels the translation.
using Sink = std::function<int(const char* data, std::size_t size)>;

// An open POSIX file descriptor, read or written but never closed by the library. The
// members that take one or a path, and openInViewer, are those of POSIX systems: the
// browser build of the library has only the in-memory and stream forms.
struct Descriptor {
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    int fd;
};

// One run of the program: the random state, seeded like --seed, and the modern paragraph
// state, both carried from each translation to the next. Movable, not copyable.
class VERBALIX_API Session {
public:
    // Throws std::bad_alloc when there is no memory for the session.
    explicit Session(std::uint32_t seed = 0);
    // The same without an exception: no session when there is no memory for one.
    static std::optional<Session> create(std::uint32_t seed = 0) noexcept;
    ~Session();
    Session(Session&& other) noexcept;
    Session& operator=(Session&& other) noexcept;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The translation of a whole text: the bytes verbalix-cli writes for a file holding
    // text. Input ends at the first Ctrl-Z, as in a file.
    Result<std::string> translate(Style style, std::string_view text, const Options& options = {});

    // The same bytes from any source to any sink, in memory that does not grow with the
    // input: output goes to the sink in blocks of up to 64 KiB and at the end. A failing
    // source or sink ends the translation with ioError and its errno (EIO for a negative
    // count that is no errno; notEnoughMemory for ENOMEM); an exception thrown by either,
    // std::bad_alloc too, is rethrown once the session is back in order.
    Status translate(Style style, const Source& source, const Sink& sink,
                     const Options& options = {});
    // Streams through std::istream and std::ostream; a stream that goes bad is an ioError.
    Status translate(Style style, std::istream& input, std::ostream& output,
                     const Options& options = {});
    // Streams between open descriptors. When a read of input would wait (a pipe, a
    // terminal), what is translated so far goes out first, so that a filter answers each
    // line as it comes. A regular file as both input and output is refused with
    // cannotOpenOutput: it would read its own output back.
    Status translate(Style style, Descriptor input, Descriptor output, const Options& options = {});

    // The translation of text with its changes: the same bytes as translate() gives, and
    // what changed them. Finding the changes costs time, never a byte of the translation.
    Result<Translation> translateWithChanges(Style style, std::string_view text,
                                             const Options& options = {});
    // A filter with its changes: from an open descriptor, as translate(style, input,
    // output) reads it, to sink a stretch at a time, each as soon as its changes are known.
    // Where sink writes is the caller's: an output that is the input file is the caller's
    // to refuse.
    Status translateWithChanges(Style style, Descriptor input, const ChangeSink& sink,
                                const Options& options = {});
    // The file at inputPath to sink with its changes, as translateFile(style, inputPath,
    // output) reads it. An exception thrown by sink is rethrown once the session is back
    // in order.
    Status translateFileWithChanges(Style style, const std::string& inputPath,
                                    const ChangeSink& sink, const Options& options = {});

    // A file job, as `verbalix-cli FILE` or `verbalix-cli -o OUTPUT FILE`: translates the
    // file at inputPath into OLDSTYLE.TMP or MODERN.TMP beside it, or into outputPath when
    // that is not empty, and gives the path written. Refused before anything is truncated:
    // an output that is the input itself (also through a link), a symlink, a directory,
    // and a special file unless named in outputPath; an output that another job holds.
    Result<std::string> translateFile(Style style, const std::string& inputPath,
                                      const std::string& outputPath = {},
                                      const Options& options = {});
    // The file at inputPath onto an open descriptor (verbalix-cli -o - FILE).
    Status translateFile(Style style, const std::string& inputPath, Descriptor output,
                         const Options& options = {});

private:
    struct State;
    explicit Session(std::unique_ptr<State> state) noexcept;
    std::unique_ptr<State> state_;
};

// Opens path in the first viewer program of the desktop program's chain that can be
// started (word processors, then the desktop's default application), as the completion
// question's Yes does; viewerNotFound when none could be started.
VERBALIX_API Status openInViewer(const std::string& path);

}  // namespace verbalix
