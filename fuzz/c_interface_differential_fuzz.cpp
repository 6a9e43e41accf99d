// SPDX-License-Identifier: MIT
// The C interface as a caller drives it: two jobs in turn on one session, each translated
// whole (vx_translate) and streamed (vx_translate_stream) from a source that gives pieces
// of any size, while a read or a write may fail half-way with any value a callback could
// return. The streamed output is the whole translation when nothing fails, and the same
// whatever the pieces; a failure gives its status and errno, and what was written is the
// start of the whole translation.
//
// The input: the seed (4 bytes), then per job 8 bytes of settings (style, LF, the failure
// and its kind, the clock, the piece sizes, where and how it fails), then 2 bytes that
// split the rest into the two jobs' texts.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "verbalix/verbalix.h"

namespace verbalix::detail::fuzz {
namespace {

// What a failing read returns: errno values, a shortage, and numbers that are no errno.
constexpr long kReadFailures[] = {-EIO,  -ECONNRESET,  -ENOMEM,  -1,          -4095,
                                  -4096, -4294967296L, LONG_MIN, -4294967291L};
// What a failing write returns.
constexpr int kWriteFailures[] = {ENOSPC, EPIPE, ENOMEM, EIO, -1, 100000, INT_MAX};

enum class Failure { none, read, write };

struct Job {
    vx_style style = VX_STYLE_OLD;
    vx_options options{};
    Failure failure = Failure::none;
    std::uint8_t pieces = 0;  // seeds the sizes of the pieces a source gives
    std::uint8_t where = 0;   // the failing read's byte (of 256ths of the text) or write
    std::uint8_t value = 0;   // the failure's value, an index into its table
    std::string text;
};

long readFailure(const Job& job) { return kReadFailures[job.value % std::size(kReadFailures)]; }
int writeFailure(const Job& job) { return kWriteFailures[job.value % std::size(kWriteFailures)]; }

// The errno that the job's failing value stands for.
int errnoOf(const Job& job) {
    if (job.failure == Failure::read) {
        const long value = readFailure(job);
        return value < 0 && value >= -4095 ? static_cast<int>(-value) : EIO;
    }
    const int value = writeFailure(job);
    return value > 0 && value <= 4095 ? value : EIO;
}

// A source and a sink for one streamed job, with the job's failure.
struct Stream {
    Stream(const Job& streamed, bool whole)
        : job(&streamed), wholePieces(whole), random(streamed.pieces) {}

    std::size_t failingByte() const { return job->text.size() * job->where / 256; }
    int failingWrite() const { return job->where % 3 + 1; }

    const Job* job;
    bool wholePieces;  // as much as is asked for, else pieces of any size
    std::uint32_t random;
    std::size_t at = 0;
    int writes = 0;
    bool failed = false;
    std::string written;
};

long readPiece(void* context, char* buffer, std::size_t size) {
    auto& stream = *static_cast<Stream*>(context);
    const std::string& text = stream.job->text;
    // The failing read comes at the same byte whatever the pieces before it.
    std::size_t end = text.size();
    if (stream.job->failure == Failure::read) {
        end = stream.failingByte();
        if (stream.at == end) {
            stream.failed = true;
            return readFailure(*stream.job);
        }
    }
    std::size_t piece = std::min(size, end - stream.at);
    if (!stream.wholePieces && piece > 1) {
        stream.random = stream.random * 1103515245u + 12345u;
        const std::uint32_t draw = stream.random >> 16;
        // Mostly small pieces, some of a few KiB, now and then all that fits.
        const std::size_t limit = draw % 4 == 0 ? piece : draw % 4 == 1 ? 4096 : 17;
        piece = 1 + (draw >> 2) % std::min(piece, limit);
    }
    std::memcpy(buffer, text.data() + stream.at, piece);
    stream.at += piece;
    return static_cast<long>(piece);
}

int writeAll(void* context, const char* data, std::size_t size) {
    auto& stream = *static_cast<Stream*>(context);
    if (stream.job->failure == Failure::write && ++stream.writes == stream.failingWrite()) {
        stream.failed = true;
        return writeFailure(*stream.job);
    }
    stream.written.append(data, size);
    return 0;
}

struct Outcome {
    vx_status status;
    int error;
    std::string message;
    std::string output;
    bool failed;
};

Outcome streamed(vx_session* session, const Job& job, bool wholePieces) {
    Stream stream(job, wholePieces);
    const vx_status status = vx_translate_stream(session, job.style, readPiece, &stream, writeAll,
                                                 &stream, &job.options);
    return {status, vx_session_errno(session), vx_session_message(session),
            std::move(stream.written), stream.failed};
}

Outcome whole(vx_session* session, const Job& job) {
    char* out = nullptr;
    std::size_t outLength = 0;
    const vx_status status = vx_translate(session, job.style, job.text.data(), job.text.size(),
                                          &job.options, &out, &outLength);
    Outcome outcome{status, vx_session_errno(session), vx_session_message(session),
                    std::string(out == nullptr ? "" : out, outLength), false};
    vx_free(out);
    return outcome;
}

Job jobOf(const std::uint8_t* settings) {
    Job job;
    job.style = (settings[0] & 1) != 0 ? VX_STYLE_MODERN : VX_STYLE_OLD;
    job.options.flags = VX_FIXED_CLOCK | ((settings[0] & 2) != 0 ? VX_LF : 0u);
    const int kind = settings[0] >> 2 & 3;
    job.failure = kind == 1 ? Failure::read : kind == 2 ? Failure::write : Failure::none;
    job.options.hour = settings[1] % 24;
    job.options.minute = settings[2] % 60;
    job.options.second = settings[3] % 60;
    job.options.hundredths = settings[4] % 100;
    job.pieces = settings[5];
    job.where = settings[6];
    job.value = settings[7];
    return job;
}

struct SessionHandle {
    explicit SessionHandle(std::uint32_t seed) : handle(vx_session_new(seed)) {
        VERBALIX_FUZZ_CHECK(handle != nullptr, "a session");
    }
    ~SessionHandle() { vx_session_free(handle); }
    SessionHandle(const SessionHandle&) = delete;
    SessionHandle& operator=(const SessionHandle&) = delete;
    vx_session* handle;
};

}  // namespace
}  // namespace verbalix::detail::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix::detail::fuzz;
    constexpr std::size_t kHeader = 4 + 2 * 8 + 2;
    std::uint8_t header[kHeader] = {};
    std::memcpy(header, data, std::min(size, kHeader));
    const std::string_view rest(reinterpret_cast<const char*>(data) + std::min(size, kHeader),
                                size - std::min(size, kHeader));
    std::uint32_t seed = 0;
    std::memcpy(&seed, header, sizeof seed);
    Job jobs[2] = {jobOf(header + 4), jobOf(header + 12)};
    const std::size_t split = rest.size() * (header[20] | header[21] << 8) / 65536;
    jobs[0].text = rest.substr(0, split);
    jobs[1].text = rest.substr(split);

    // The whole texts; pieces of any size; the same failures with whole pieces, which
    // stays in step with the pieces after a failure, where the whole texts do not.
    SessionHandle wholeTexts(seed);
    SessionHandle pieces(seed);
    SessionHandle wholePieces(seed);
    bool inStep = true;
    for (const Job& job : jobs) {
        const Outcome reference = whole(wholeTexts.handle, job);
        VERBALIX_FUZZ_CHECK(reference.status == VX_OK, "a whole text is translated");
        const Outcome got = streamed(pieces.handle, job, false);
        const Outcome same = streamed(wholePieces.handle, job, true);
        VERBALIX_FUZZ_CHECK(got.status == same.status && got.error == same.error &&
                                got.message == same.message && got.output == same.output &&
                                got.failed == same.failed,
                            "the pieces a source gives change nothing");
        if (!got.failed) {
            VERBALIX_FUZZ_CHECK(got.status == VX_OK && got.error == 0 && got.message.empty(),
                                "a stream without a failure succeeds");
            VERBALIX_FUZZ_CHECK(!inStep || got.output == reference.output,
                                "streamed as the whole text");
            continue;
        }
        const int error = errnoOf(job);
        VERBALIX_FUZZ_CHECK(got.error == error, "the errno of the failure, EIO for no errno");
        if (error == ENOMEM) {
            VERBALIX_FUZZ_CHECK(
                got.status == VX_NOT_ENOUGH_MEMORY && got.message == "-: Not enough memory",
                "a shortage is not enough memory");
        } else {
            VERBALIX_FUZZ_CHECK(
                got.status == VX_IO_ERROR && got.message.starts_with("-: Input/Output error ("),
                "a failed read or write is an I/O error");
        }
        // After a failed read the modern style still closes with its remark.
        const bool prefix = job.failure == Failure::write || job.style == VX_STYLE_OLD;
        VERBALIX_FUZZ_CHECK(!inStep || !prefix || reference.output.starts_with(got.output),
                            "what was written is the start of the whole translation");
        inStep = false;
    }
    return 0;
}
