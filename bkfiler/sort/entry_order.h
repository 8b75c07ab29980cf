#pragma once
// The order in which the entries of a DIR file are written back: the key of every entry goes
// into the key file QXFIL.$$$ in the current directory, the file sort engine orders the keys
// into the index QXFIL.INX, and both files are deleted again. Only the keys go through the
// engine, never the entry text.

#include <cstdint>
#include <string_view>
#include <vector>

#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/dirdata/entry_reader.h"
#include "bkfiler/sort/sort_keys.h"

namespace brmk::bkfiler {

inline constexpr std::string_view kKeyFileName = "QXFIL.$$$";
inline constexpr std::string_view kKeyIndexFileName = "QXFIL.INX";

// Puts every entry of `dir` (those that will be left out too) in `order`, reading their keys
// through `reader` (made for the DIR file): `entry_order` gets the entry numbers, from 1, in
// sorted order. Returns 0; or the engine's code or the file
// routines' number, with `entry_order` empty (an index that does not list every entry exactly
// once counts as kInputPastEnd).
int OrderEntries(const DirFile& dir, const DirSortOrder& order, EntryReader& reader,
                 std::vector<std::int32_t>& entry_order);

}  // namespace brmk::bkfiler
