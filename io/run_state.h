// SPDX-License-Identifier: MIT
// RunState: everything that lives for one run of the program.
//
// One RunState per program run, passed by reference to the job and the translators; two
// RunStates never share anything, so tests can run many side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/filled_tables.h"
#include "io/text_file.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/raw_files.h"
#include "text/random_source.h"

namespace verbalix::detail {

// The outside world as the core sees it.
struct Services {
    RawFiles& files;
    Memory& memory;
    Clock& clock;
};

// Told how a job's reading goes and asked whether it goes on: the front end's, for one job.
class JobWatch {
public:
    virtual ~JobWatch() = default;
    // After each refill of the input: the bytes read so far, and the input's size when it
    // is known. False cancels the job.
    virtual bool goOn(std::uint64_t done, std::optional<std::uint64_t> total) = 0;
};

inline constexpr std::size_t kDefaultBufferSize = std::size_t{64} * 1024;

class LineOriginObserver;

struct RunOptions {
    std::size_t bufferSize = kDefaultBufferSize;  // of each text file
    bool lfLineEnds = false;                      // output line ends: LF instead of CR LF
    std::uint32_t seed = 0;                       // random state at program start
};

struct RunState {
    explicit RunState(Services outside, RunOptions options = {})
        : services(outside),
          random(options.seed),
          inputText(options.bufferSize),
          outputText(options.bufferSize),
          lineEnd(options.lfLineEnds ? "\n" : "\r\n") {}

    Services services;
    RandomSource random;

    // The one pending status of the text-file layer: 0, or the errno of the first failure
    // since it was last taken. While it is not 0 every read and write does nothing.
    int ioStatus = 0;
    // errno of the latest failure, kept after the status is taken so that a front end can
    // name the reason in its message.
    int lastError = 0;
    // The reason of a refusal that no errno names, or empty; a job starts without one.
    std::string_view refusalReason;
    bool ioFailed = false;
    bool outOfMemory = false;
    // The running job's watch, or none; and whether the job has been cancelled, by the
    // watch or by a read or write that gave up on the front end's word (ECANCELED).
    JobWatch* watch = nullptr;
    bool cancelled = false;

    std::string jobPath;  // the chosen input, then the output path
    TextFile inputText;
    TextFile outputText;
    std::string_view lineEnd;

    // The modern translator's paragraph state; it outlives a translation.
    bool paragraphOpen = false;
    int paragraphIndent = 8;

    // Told where each stretch of output came from (io/line_origins.h), when set.
    LineOriginObserver* lineOrigins = nullptr;

    // Each translator's filled tables, kept from its first translation to the end of the
    // run; their blocks go back to services.memory, which must outlive the RunState.
    TableSlots tables;
};

}  // namespace verbalix::detail
