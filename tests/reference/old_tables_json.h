// The old-fashioned tables, appended to a JSON object as its "old" member. Kept in its own
// file because the old and the modern phrase headers both define a PhraseRow.
#pragma once

#include <string>

namespace verbalix {

void appendOldTablesJson(std::string& out);

}  // namespace verbalix
