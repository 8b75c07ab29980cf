/*
 * Turns a DOS path into an absolute host path in two steps, resolving it and then making it
 * absolute; failure of either gives nothing, without a reason.
 */
#include "bkfiler/fileops/host_path.h"

#include <filesystem>

#include "common/dos_path.h"

namespace brmk::bkfiler {

std::optional<std::string> AbsoluteHostPathOf(std::string_view dos_path) {
  const HostPath found = ResolveExisting(dos_path);
  if (found.error != kOk || found.device != DeviceKind::kNone) {
    return std::nullopt;
  }
  // With an error_code, a failure of absolute is reported here instead of thrown.
  std::error_code error;
  std::string absolute = std::filesystem::absolute(found.path, error).string();
  if (error) {
    return std::nullopt;
  }
  return absolute;
}

}  // namespace brmk::bkfiler
