/*
 * Decides from the command tail how the program starts, and cuts a batch option string into
 * keywords with their numbers. ClassifyCommandLine upper-cases the text, and ParseBatchToken
 * relies on that, as it compares with capitals only. OptionTokens keeps its place between calls.
 */
#include "brmksm/program/command_line.h"

#include "common/text.h"

namespace brmk::brmksm {

namespace {

bool IsLeadingBlank(char c) {
  return c == ' ' || c == '\t';
}

// The integer value of a token from its 1-based character `first` on.
int IntegerValueFrom(std::string_view token, std::size_t first) {
  // substr throws when it starts past the end, as character 7 of a bare "SORT" would.
  if (token.size() < first) {
    return 0;
  }
  return IntegerValue(token.substr(first - 1));
}

}  // namespace

CommandLine ClassifyCommandLine(std::string_view tail) {
  std::size_t first = 0;
  while (first < tail.size() && IsLeadingBlank(tail[first])) {
    ++first;
  }
  const std::string text = ToUpperAscii(tail.substr(first));

  CommandLine command_line;
  if (text.empty() || text[0] == '\0') {
    return command_line;
  }
  // Only a lone "E" matches; "EDIT" goes on to become the start directory.
  if (text == "E") {
    command_line.editors_only = true;
    return command_line;
  }
  if (text[0] == '/') {
    command_line.batch_mode = true;
    command_line.option_string = text;
    return command_line;
  }
  command_line.start_directory = text;
  if (command_line.start_directory.back() == '\\') {
    command_line.start_directory.pop_back();
  }
  return command_line;
}

std::string OptionTokens::Next() {
  while (position_ < options_.size() &&
         (IsLeadingBlank(options_[position_]) || options_[position_] == '\0')) {
    ++position_;
  }
  const std::size_t slash = options_.find('/', position_);
  const std::size_t end = slash == std::string::npos ? options_.size() : slash;
  std::string token = options_.substr(position_, end - position_);
  // Stepping over the slash makes "/PACK/INDEX" give an empty token, "PACK", "INDEX", then empty
  // ones.
  position_ = slash == std::string::npos ? options_.size() : slash + 1;
  return token;
}

BatchCommand ParseBatchToken(std::string_view token) {
  const std::string_view keyword = token.substr(0, 4);
  if (keyword == "PACK") {
    return {BatchKeyword::kPack};
  }
  if (keyword == "INDE") {
    return {BatchKeyword::kIndex};
  }
  if (keyword == "SORT") {
    // The positions are fixed: "SORT3,1" reads the key from "3,1" and the order from "1".
    return {BatchKeyword::kSort, IntegerValueFrom(token, 5), IntegerValueFrom(token, 7)};
  }
  return {};
}

}  // namespace brmk::brmksm
