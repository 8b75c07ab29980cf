/*
 * Turns one node record into the fixed-width text line of the monitor, with ActivityText supplying
 * the words for the activity column.
 */
#include "brmknode/node_record.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "common/text.h"

namespace brmk::brmknode {

namespace {

// Texts of activity codes 0 to 13 (codes 5 and 6 get the chat number and ")" appended);
// codes 14-255 read as code 0.
constexpr std::array<std::string_view, 14> kActivityTexts = {
    "Unavailable for Chat", "Available for Chat",   "Waiting for a Call", "File Transfer",
    "Entering a Message",   "In Chat (Group ",      "Chatting (Node ",    "Opened a Door",
    "Front End in Control", "Unavailable for Chat", "Logging into Node",  "Logging off Node",
    "Logging into Node",    "In Stealth Mode",
};
static_assert(kActivityTexts.size() == 14);

}  // namespace

std::string ActivityText(int activity_code, int chat_number) {
  // Codes outside the table, such as -1 or 14, fall back to entry 0, so the index stays within it.
  const std::size_t code =
      activity_code >= 0 && activity_code < static_cast<int>(kActivityTexts.size())
          ? static_cast<std::size_t>(activity_code)
          : 0;
  std::string text(kActivityTexts[code]);
  if (code == 5 || code == 6) {
    // Closes the bracket opened in the table text: code 6 with chat number -3 gives "Chatting
    // (Node 3)".
    text += std::to_string(std::abs(chat_number)) + ")";
  }
  return text;
}

std::string NodeLine(int node_number, const NodeStatusRecord& record) {
  char number[16];
  std::snprintf(number, sizeof number, "%4d", node_number);
  std::string line = FittedText(number, 4) + "  ";
  line += FittedText(ActivityText(record.activity_code, GetInt16(record.chat_number)), 20) + "  ";
  // Takes exactly 21 bytes, since a fixed-length field need not end in a null. The widths add up
  // to 4+2+20+2+21+2+20+1 = 72.
  line += std::string(reinterpret_cast<const char*>(record.user_name), 21) + "  ";
  line += std::string(reinterpret_cast<const char*>(record.from), 20) + " ";
  return line;
}

}  // namespace brmk::brmknode
