#include "bkfiler/file_list/list_tokens.h"

#include <algorithm>

#include "common/text.h"

namespace brmk::bkfiler {

namespace {

constexpr std::string_view kKeyword = "/LIST";

ListedConferences ParseConferenceToken(std::string_view token) {
  ListedConferences listed;
  const std::size_t slash = token.find('/');
  listed.range = RangeOfToken(token.substr(0, slash));
  if (slash == std::string_view::npos) {
    return listed;
  }
  std::string_view rest = token.substr(slash + 1);
  while (!rest.empty()) {
    const std::size_t next = rest.find('/');
    const std::string_view number = rest.substr(0, next);
    if (!number.empty()) {
      listed.excluded_dirs.push_back(IntegerValue(number));
    }
    if (next == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(next + 1);
  }
  return listed;
}

}  // namespace

ListRequest ParseListRequest(std::string_view tail, std::string_view tail_as_typed) {
  ListRequest request;
  const std::vector<std::string_view> tokens = TokensAfter(tail, kKeyword);
  if (tokens.empty()) {
    return request;
  }
  // A host path keeps the case it was typed in (the tail as typed differs from the tail only
  // in the case of its letters); a DOS path is upper case, as every name of the BBS.
  const auto offset = static_cast<std::size_t>(tokens.front().data() - tail.data());
  request.output = std::string(tokens.front());
  if (tokens.front().starts_with('/') && tail_as_typed.size() == tail.size()) {
    request.output = tail_as_typed.substr(offset, tokens.front().size());
  }
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    request.conferences.push_back(ParseConferenceToken(tokens[i]));
  }
  return request;
}

bool IsExcluded(const ListedConferences& conferences, int dir_number) {
  return std::find(conferences.excluded_dirs.begin(), conferences.excluded_dirs.end(),
                   dir_number) != conferences.excluded_dirs.end();
}

}  // namespace brmk::bkfiler
