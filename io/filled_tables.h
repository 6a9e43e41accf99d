// SPDX-License-Identifier: MIT
// The translators' tables, filled on a style's first translation of the run and reused by
// every later one: filling them costs several times what a short text's lines do.
//
// The slots belong to the RunState, so two runs never share tables and the blocks go back
// to the run's Memory when the run ends. A slot stays empty after a fill that could not
// get its blocks, and the next translation tries again.
#pragma once

#include <memory>

namespace verbalix::detail {

// A translator's own filled tables; only that translator knows what is inside.
class FilledTables {
public:
    FilledTables() = default;
    FilledTables(const FilledTables&) = delete;
    FilledTables& operator=(const FilledTables&) = delete;
    virtual ~FilledTables() = default;
};

struct TableSlots {
    std::unique_ptr<FilledTables> oldFashioned;
    std::unique_ptr<FilledTables> modern;
};

}  // namespace verbalix::detail
