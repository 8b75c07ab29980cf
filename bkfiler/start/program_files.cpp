/*
 * Finds the host paths of the program's own files and runs work on them from inside their
 * directory. Writing first reuses whatever file reading would find, so both keep to the same copy.
 * An empty string stands for an unknown directory or a missing file throughout, and callers must
 * test for it.
 */
#include "bkfiler/start/program_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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
  // A relative or empty value is ignored, and HOME is used instead.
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
  // create_directories returns false when the directory already exists, so the comma expression
  // tests the error code and not the result.
  if (configuration.empty() || (fs::create_directories(configuration, error), error)) {
    return "";
  }
  return configuration + std::string(name);
}

DosError InDirectoryOf(const std::string& host_file,
                       const std::function<DosError(std::string_view name)>& work) {
  const std::size_t slash = host_file.rfind('/');
  if (slash == std::string::npos || slash + 1 == host_file.size()) {
    return kBadFileName;
  }
  // An open descriptor leads back even if the directory is renamed meanwhile, and O_CLOEXEC keeps
  // it from programs that `work` may execute.
  const int before = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (before < 0) {
    return ErrorFromErrno(errno, true);
  }
  // A file such as "/x" lies in the root, where cutting at the slash would leave an empty
  // directory name.
  const std::string directory = slash == 0 ? "/" : host_file.substr(0, slash);
  DosError error = kOk;
  if (chdir(directory.c_str()) != 0) {
    error = ErrorFromErrno(errno, true);
  } else {
    error = work(std::string_view(host_file).substr(slash + 1));
    // An error from `work` takes precedence over one from changing back.
    if (fchdir(before) != 0 && error == kOk) {
      error = ErrorFromErrno(errno, true);
    }
  }
  close(before);
  return error;
}

}  // namespace brmk::bkfiler
