#pragma once
// The line that shows one node record of NODEINFO.DAT (common/node_status.h).

#include <cstddef>
#include <string>

#include "common/node_status.h"

namespace brmk::brmknode {

inline constexpr std::size_t kNodeLineWidth = 72;

// The activity text of a code; the chat number is shown as its absolute value.
std::string ActivityText(int activity_code, int chat_number);

// The 72-character node line: the node number right-justified in 4, 2 blanks, the activity text
// cut or blank-filled to 20, 2 blanks, the first 21 characters of the user name, 2 blanks, the
// first 20 characters of FROM, 1 blank.
std::string NodeLine(int node_number, const NodeStatusRecord& record);

}  // namespace brmk::brmknode
