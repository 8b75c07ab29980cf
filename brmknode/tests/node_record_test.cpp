/*
 * Checks how a node status record becomes text: first the activity wording for a code and chat
 * number, then the whole 72-character line with its fixed columns. Record builds the input in the
 * file's layout, with blank-padded names and a chat number split into two bytes.
 */
#include "brmknode/node_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace brmk::brmknode {
namespace {

NodeStatusRecord Record(int code, int chat, const std::string& user, const std::string& from) {
  NodeStatusRecord record;
  // Bytes not set below hold 'z', so a line that took in one of them would show it.
  std::memset(&record, 'z', sizeof record);
  record.activity_code = static_cast<std::uint8_t>(code);
  // Low byte first, in two's complement: -3 is stored as FD FF.
  record.chat_number[0] = static_cast<std::uint8_t>(chat & 0xFF);
  record.chat_number[1] = static_cast<std::uint8_t>((chat >> 8) & 0xFF);
  std::string padded_user = user;
  // The fields have a fixed width and no terminator; resize fills a short name with blanks and
  // cuts a long one.
  padded_user.resize(25, ' ');
  std::memcpy(record.user_name, padded_user.data(), 25);
  std::string padded_from = from;
  padded_from.resize(24, ' ');
  std::memcpy(record.from, padded_from.data(), 24);
  return record;
}

// The chat number is shown without its sign, and only for codes 5 and 6. Codes 9, 14 and the high
// ones tested share the text of code 0.
TEST(NodeRecordTest, ActivityTextOfEveryCode) {
  struct Case {
    int code, chat;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "Unavailable for Chat"},   {1, 0, "Available for Chat"},
      {2, 0, "Waiting for a Call"},     {3, 0, "File Transfer"},
      {4, 0, "Entering a Message"},     {5, 3, "In Chat (Group 3)"},
      {5, -12, "In Chat (Group 12)"},   {6, -3, "Chatting (Node 3)"},
      {6, 250, "Chatting (Node 250)"},  {7, 0, "Opened a Door"},
      {8, 0, "Front End in Control"},   {9, 0, "Unavailable for Chat"},
      {10, 0, "Logging into Node"},     {11, 0, "Logging off Node"},
      {12, 0, "Logging into Node"},     {13, 0, "In Stealth Mode"},
      {14, 0, "Unavailable for Chat"},  {200, 5, "Unavailable for Chat"},
      {255, 0, "Unavailable for Chat"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(ActivityText(test.code, test.chat), test.text) << "code " << test.code;
  }
}

TEST(NodeRecordTest, NodeLineColumns) {
  // A 25-character name is cut to 21 and a long FROM to 20; a long activity text to 20.
  const std::string line =
      NodeLine(12, Record(6, -32768, "ABCDEFGHIJKLMNOPQRSTUVWXY", "Somewhere, Far Away 123"));
  ASSERT_EQ(line.size(), 72u);
  // Columns of the screen: the line starts at column 5.
  auto at = [&](int column, std::size_t width) { return line.substr(column - 5, width); };
  EXPECT_EQ(at(5, 4), "  12");
  EXPECT_EQ(at(9, 2), "  ");
  // The full text has 21 characters, so the cut to 20 loses the closing bracket.
  EXPECT_EQ(at(11, 20), "Chatting (Node 32768");
  EXPECT_EQ(at(31, 2), "  ");
  EXPECT_EQ(at(33, 21), "ABCDEFGHIJKLMNOPQRSTU");
  EXPECT_EQ(at(54, 2), "  ");
  EXPECT_EQ(at(56, 20), "Somewhere, Far Away ");
  EXPECT_EQ(at(76, 1), " ");

  // A short name and activity are blank-filled, so FROM stays at column 56.
  EXPECT_EQ(NodeLine(1, Record(2, 0, "Jo", "Here")),
            "   1  Waiting for a Call    Jo                     Here                 ");
}

}  // namespace
}  // namespace brmk::brmknode
