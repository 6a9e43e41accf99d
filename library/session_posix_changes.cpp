// SPDX-License-Identifier: MIT
// The members with changes for open descriptors and files by path: apart from
// session_posix.cpp for the reason session_changes.cpp gives.
#include "library/session_state.h"

namespace verbalix {

using namespace detail;

Status Session::translateWithChanges(Style style, Descriptor input, const ChangeSink& sink,
                                     const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    if (!validDescriptor(input.fd) || !sink) return invalidArgument();
    JobFiles where;
    where.inputHandle = input.fd;
    return state_->withChanges(style, where, nullptr, std::nullopt, sink, options);
}

Status Session::translateFileWithChanges(Style style, const std::string& inputPath,
                                         const ChangeSink& sink, const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    if (!sink || holdsNul(inputPath)) return invalidArgument();
    JobFiles where;
    where.inputPath = inputPath;
    return state_->withChanges(style, where, nullptr, std::nullopt, sink, options);
}

}  // namespace verbalix
