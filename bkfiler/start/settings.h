#pragma once
// The program's settings, BKFILER.CFG: 86 bytes, 16-bit little-endian integers, then two texts
// padded with blanks. The file is read only when it is longer than 2 bytes; a shorter or
// missing file leaves every default in place.

#include <cstddef>
#include <cstdint>
#include <string>

#include "bkfiler/dirdata/conference_dirs.h"
#include "bkfiler/sort/sort_keys.h"
#include "common/errors.h"

namespace brmk::bkfiler {

struct SettingsRecord {
  std::uint8_t dir_sort_method[2];
  std::uint8_t dir_sort_direction[2];
  std::uint8_t allow_extended_memory[2];  // -1 yes, 0 no
  std::uint8_t backup_before_editing[2];  // -1 yes, 0 no
  std::uint8_t public_upload_sort_method[2];
  std::uint8_t private_upload_sort_method[2];
  std::uint8_t public_upload_sort_direction[2];
  std::uint8_t private_upload_sort_direction[2];
  std::uint8_t archive_utility[35];
  std::uint8_t gif_viewer[35];
};
static_assert(sizeof(SettingsRecord) == 86);
static_assert(offsetof(SettingsRecord, allow_extended_memory) == 4);
static_assert(offsetof(SettingsRecord, public_upload_sort_method) == 8);
static_assert(offsetof(SettingsRecord, public_upload_sort_direction) == 12);
static_assert(offsetof(SettingsRecord, archive_utility) == 16);
static_assert(offsetof(SettingsRecord, gif_viewer) == 51);

struct Settings {
  DirSortOrder dir_order{kSortByName, 0};
  // The entry index may lie in extended memory, which lets a DIR file have more than 32,500
  // lines.
  bool allow_extended_memory = true;
  bool backup_before_editing = true;
  DirSortOrder public_upload_order{kSortByName, 1};
  DirSortOrder private_upload_order{kSortByName, 1};
  std::string archive_utility;
  std::string gif_viewer;
};

// The sort order of a DIR of `kind`: the DIR settings for a DIR of DIR.LST, the public or the
// private upload settings for the upload DIRs.
const DirSortOrder& SortOrderOf(const Settings& settings, DirKind kind);

// The settings in the file at the host path `host_path`; the defaults when it is missing or
// 2 bytes or shorter (and, for a file that ends early, for the fields it does not hold).
Settings ReadSettings(const std::string& host_path);

// The ten fields as the file holds them: the eight integers (directions as 0 or 1, the switches
// as -1 or 0), then the two paths padded with blanks or cut to 35 characters.
SettingsRecord EncodeSettings(const Settings& settings);

// Writes the settings to BKFILER.CFG at the host path `host_path`, through a work file that
// replaces the old file once it is complete and synced. Returns the file routines' error
// number; the old file is as it was after a failure.
[[nodiscard]] DosError WriteSettings(const std::string& host_path, const Settings& settings);

}  // namespace brmk::bkfiler
