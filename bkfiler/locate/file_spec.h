#pragma once
// The file specification of a search for files on disk (item B).

#include <string>
#include <string_view>

namespace brmk::bkfiler {

// A specification holding none of ".", "*" and "?" becomes its first 8 characters and "*.*"
// ("PKZ" is "PKZ*.*"); any other is taken as it is ("PKZ204G.EXE").
std::string WidenedFileSpec(std::string_view spec);

}  // namespace brmk::bkfiler
