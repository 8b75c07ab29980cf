#include "brmksm/program/fatal_message.h"

#include "common/dos_path.h"
#include "console/console.h"

namespace brmk::brmksm {

Flow EndWithMessage(const std::vector<std::string>& lines, std::string_view missing_path) {
  SetClosingMessage(lines);
  if (!missing_path.empty()) {
    AddClosingLine(HostPathNote(missing_path));
  }
  Cls();
  ErrorTone();
  Locate(10, 1);
  SetColor(10, 0);
  for (const std::string& line : lines) {
    WriteTeletype(line + "\r\n");
  }
  SetColor(7, 0);
  WriteTeletype("\r\n");
  return {Next::kEnd, 1};
}

}  // namespace brmk::brmksm
