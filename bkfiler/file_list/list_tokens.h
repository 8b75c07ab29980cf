#pragma once
// What "/LIST" is asked to write: the tokens after the keyword, split at commas, semicolons and
// blanks; the first names the output file, each later one a conference c or a range c-d,
// optionally followed by exclusions /n/ that leave out DIR n of those conferences
// ("3-7/2/5/" lists conferences 3 to 7 without their DIRs 2 and 5).

#include <string>
#include <string_view>
#include <vector>

#include "bkfiler/sort/sort_tokens.h"

namespace brmk::bkfiler {

struct ListedConferences {
  ConferenceRange range;
  std::vector<int> excluded_dirs;
};

struct ListRequest {
  std::string output;  // the output file as typed (empty when the tail names none)
  std::vector<ListedConferences> conferences;
};

// The request in `tail` (upper-cased, as the program keeps it). `tail_as_typed` is the same
// text as typed: an output file named by a host path ("/srv/bbs/files.txt") is taken from it,
// so that it keeps its case.
ListRequest ParseListRequest(std::string_view tail, std::string_view tail_as_typed);

// True when DIR `dir_number` is excluded.
bool IsExcluded(const ListedConferences& conferences, int dir_number);

}  // namespace brmk::bkfiler
