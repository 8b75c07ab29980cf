#include "common/srconfig.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/sig_files.h"
#include "common/text.h"
#include "common/text_file.h"

namespace brmk {

namespace {

// The 1-based line `number`; the caller has checked that it exists.
const std::string& Line(const std::vector<std::string>& lines, int number) {
  return lines[static_cast<std::size_t>(number - 1)];
}

}  // namespace

std::string DirectoryPart(std::string_view path) {
  // "C:\BBS\SIG1" gives "C:\BBS\": the + 1 below keeps the backslash, so a file name can be
  // appended directly. A "/" does not count as a separator here.
  const std::size_t last = path.rfind('\\');
  if (last == std::string_view::npos) {
    return "";
  }
  return std::string(path.substr(0, last + 1));
}

std::string SigUserFilePath(std::string_view sig_user_directory, int sig_number) {
  return std::string(sig_user_directory) + "sig" + FourDigitSigNumber(sig_number) + ".usr";
}

std::string NodeStatusFilePath(std::string_view system_directory) {
  return std::string(system_directory) + "NODEINFO.DAT";
}

SrconfigResult ReadMaintenanceConfig(std::string_view dos_path, MaintenanceConfig& config) {
  std::vector<std::string> lines;
  if (const int error = ReadTextFileLines(dos_path, lines); error != kOk) {
    return {SrconfigStatus::kCannotRead, std::string(dos_path), error};
  }
  if (lines.size() < static_cast<std::size_t>(kSrconfigLastLine)) {
    return {SrconfigStatus::kTooShort, std::string(dos_path), 0};
  }

  config.bbs_name = Line(lines, 1);
  config.home_directory = Line(lines, 3);
  config.multitasking = IntegerValue(Line(lines, 59));
  config.index_prefix = Line(lines, 135);
  config.extended_user_file = Line(lines, 154);
  config.sig_file_line = Line(lines, 170);
  config.conference_list_line = Line(lines, 171);
  config.user_file = Line(lines, 172);
  config.sig_list_file = Line(lines, 216);
  config.system_directory = Line(lines, 222);
  const std::string& sig_user_line = Line(lines, 173);
  config.sig_user_directory =
      DirectoryPart(sig_user_line.empty() ? config.system_directory : sig_user_line);

  std::int64_t sig_count = 0;
  if (const int error = ReadSigCount(config.sig_list_file, sig_count); error != kOk) {
    return {SrconfigStatus::kSigListMissing, config.sig_list_file, error};
  }
  config.sig_count = static_cast<std::int32_t>(sig_count);
  return {};
}

SrconfigResult ReadFilerConfig(std::string_view dos_path, FilerConfig& config) {
  std::int64_t length_bytes = 0;
  // The length is asked for after the file is known to exist. A file of exactly 500 bytes is still
  // refused.
  if (!FileExists(dos_path) || FileLengthByName(dos_path, length_bytes) != kOk ||
      length_bytes <= kFilerSrconfigMinBytes) {
    return {SrconfigStatus::kTooSmall, std::string(dos_path), LastFileError()};
  }
  std::vector<std::string> lines;
  if (const int error = ReadTextFileLines(dos_path, lines); error != kOk) {
    return {SrconfigStatus::kCannotRead, std::string(dos_path), error};
  }
  if (lines.size() < 216) {
    return {SrconfigStatus::kTooShort, std::string(dos_path), 0};
  }
  config.bbs_name = Line(lines, 1);
  config.home_directory = Line(lines, 3);
  config.sig_file_line = Line(lines, 170);
  config.sig_list_file = Line(lines, 216);
  return {};
}

}  // namespace brmk
