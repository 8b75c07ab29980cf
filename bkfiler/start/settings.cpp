/*
 * Converts between the fixed 86-byte settings record and the Settings struct the program works
 * with. Reading lays whatever bytes the file has over a blank-filled record and then decodes field
 * by field, judging by offset which fields the file really held. Writing encodes a whole record
 * first and then passes it through a WorkFile. Both directions rely on the layout of
 * SettingsRecord, so a changed field has to be changed in both.
 */
#include "bkfiler/start/settings.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "bkfiler/start/program_files.h"
#include "common/text.h"
#include "common/work_file.h"

namespace brmk::bkfiler {

namespace {

constexpr std::size_t kSmallestReadBytes = 3;

}  // namespace

// The result is a reference into `settings`, so it lasts no longer than that object; do not pass a
// temporary and keep the result.
const DirSortOrder& SortOrderOf(const Settings& settings, DirKind kind) {
  switch (kind) {
    case DirKind::kPublicUpload:
      return settings.public_upload_order;
    case DirKind::kPrivateUpload:
      return settings.private_upload_order;
    case DirKind::kListed:
      break;
  }
  return settings.dir_order;
}

Settings ReadSettings(const std::string& host_path) {
  Settings settings;
  // A file that cannot be opened yields no bytes here, so it takes the same early return as an
  // empty one.
  std::ifstream in(host_path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  if (bytes.size() < kSmallestReadBytes) {
    return settings;
  }
  SettingsRecord record;
  // The fill makes a text that the file cuts short look like a padded one: a 20-byte file gives
  // archive_utility its first 4 characters and 31 blanks.
  std::memset(&record, ' ', sizeof record);
  // Bytes past the 86 of the record are ignored.
  const std::size_t held = std::min(bytes.size(), sizeof record);
  std::memcpy(&record, bytes.data(), held);
  // A field the file does not reach keeps its default.
  const auto value = [&](const std::uint8_t(&field)[2], int fallback) {
    // An integer counts only when both its bytes were read. For the field at offset 12, a 13-byte
    // file gives 12 + 2 = 14 > 13, so the default stays.
    const auto offset = static_cast<std::size_t>(field - reinterpret_cast<std::uint8_t*>(&record));
    return offset + sizeof field <= held ? GetInt16(field) : fallback;
  };
  Settings& s = settings;
  s.dir_order = {value(record.dir_sort_method, s.dir_order.method),
                 value(record.dir_sort_direction, s.dir_order.direction)};
  // The fallback -1 stands for the default true; a different default in Settings would need a
  // different fallback here. Any value but 0 reads as yes.
  s.allow_extended_memory = value(record.allow_extended_memory, -1) != 0;
  s.backup_before_editing = value(record.backup_before_editing, -1) != 0;
  s.public_upload_order = {
      value(record.public_upload_sort_method, s.public_upload_order.method),
      value(record.public_upload_sort_direction, s.public_upload_order.direction)};
  s.private_upload_order = {
      value(record.private_upload_sort_method, s.private_upload_order.method),
      value(record.private_upload_sort_direction, s.private_upload_order.direction)};
  s.archive_utility = FieldText(record.archive_utility, sizeof record.archive_utility);
  s.gif_viewer = FieldText(record.gif_viewer, sizeof record.gif_viewer);
  return settings;
}

SettingsRecord EncodeSettings(const Settings& settings) {
  // The record starts uninitialised. The ten calls below fill all 86 bytes, so a new field must be
  // filled here too, or stray memory goes to disk.
  SettingsRecord record;
  const auto direction = [](int value) { return value != 0 ? 1 : 0; };
  const auto yes_no = [](bool yes) { return yes ? -1 : 0; };
  PutInt16(record.dir_sort_method, settings.dir_order.method);
  PutInt16(record.dir_sort_direction, direction(settings.dir_order.direction));
  PutInt16(record.allow_extended_memory, yes_no(settings.allow_extended_memory));
  PutInt16(record.backup_before_editing, yes_no(settings.backup_before_editing));
  PutInt16(record.public_upload_sort_method, settings.public_upload_order.method);
  PutInt16(record.private_upload_sort_method, settings.private_upload_order.method);
  PutInt16(record.public_upload_sort_direction, direction(settings.public_upload_order.direction));
  PutInt16(record.private_upload_sort_direction,
           direction(settings.private_upload_order.direction));
  PutField(record.archive_utility, sizeof record.archive_utility, settings.archive_utility);
  PutField(record.gif_viewer, sizeof record.gif_viewer, settings.gif_viewer);
  return record;
}

DosError WriteSettings(const std::string& host_path, const Settings& settings) {
  const SettingsRecord record = EncodeSettings(settings);
  return InDirectoryOf(host_path, [&record](std::string_view name) {
    WorkFile file;
    // "BKFILER.CFG" gives "BKFILER.CF$". A name without a dot is kept whole, because rfind then
    // returns npos, and gets the suffix added.
    const std::string work_name = std::string(name.substr(0, name.rfind('.'))) + ".CF$";
    if (const DosError error = file.Create({std::string(name), work_name, ""}); error != kOk) {
      return error;
    }
    if (const DosError error = file.Append(&record, sizeof record); error != kOk) {
      return error;
    }
    return file.Commit();
  });
}

}  // namespace brmk::bkfiler
