#include "bkfiler/start/program_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace brmk::bkfiler {

namespace {

namespace fs = std::filesystem;

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

}  // namespace

std::string ExecutableDirectory() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? "" : executable.parent_path().string() + "/";
}

std::string ConfigurationDirectory() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  if (config_home != nullptr && config_home[0] == '/') {
    return std::string(config_home) + "/brmk/";
  }
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] != '\0' ? std::string(home) + "/.config/brmk/" : "";
}

std::string ProgramFileToRead(std::string_view name) {
  for (const std::string& directory : {ExecutableDirectory(), ConfigurationDirectory()}) {
    if (!directory.empty() && IsRegularFile(directory + std::string(name))) {
      return directory + std::string(name);
    }
  }
  return "";
}

std::string ProgramFileToWrite(std::string_view name) {
  if (std::string existing = ProgramFileToRead(name); !existing.empty()) {
    return existing;
  }
  const std::string beside = ExecutableDirectory();
  if (!beside.empty() && access(beside.c_str(), W_OK) == 0) {
    return beside + std::string(name);
  }
  const std::string configuration = ConfigurationDirectory();
  std::error_code error;
  if (configuration.empty() || (fs::create_directories(configuration, error), error)) {
    return "";
  }
  return configuration + std::string(name);
}

}  // namespace brmk::bkfiler
