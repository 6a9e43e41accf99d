// SPDX-License-Identifier: MIT
// The old-fashioned tables, appended to a JSON object as its "old" member.
#pragma once

#include <string>

namespace verbalix::detail {

void appendOldTablesJson(std::string& out);

}  // namespace verbalix::detail
