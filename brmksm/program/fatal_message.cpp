#include "brmksm/program/fatal_message.h"

#include "console/console.h"

namespace brmk::brmksm {

Flow EndWithMessage(const std::vector<std::string>& lines) {
  SetClosingMessage(lines);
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
