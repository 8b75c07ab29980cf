/*
 * Turns a configured command text into an argument vector and runs it on a cleared screen.
 * ConfiguredCommand splits the text, has FindProgram resolve the first word and appends the file's
 * path; a result without a value lets the caller fall back to another way. RunCommandAndPause
 * takes that vector, runs it and waits for a key.
 */
#include "bkfiler/fileops/outside_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "bkfiler/fileops/host_path.h"
#include "common/dos_path.h"
#include "console/console.h"
#include "console/outside.h"
#include "console/ui/press_a_key.h"
#include "console/ui/saved_area.h"

namespace brmk::bkfiler {

namespace {

bool IsProgram(const std::string& host_path) {
  struct stat info {};
  // The regular file test is needed because access with X_OK also succeeds for a directory that
  // may be searched.
  return stat(host_path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(host_path.c_str(), X_OK) == 0;
}

// The host path of the program a configured word names: a path (DOS or host) of an existing
// program, or a name found on PATH as written or in lower case.
std::optional<std::string> FindProgram(const std::string& word) {
  // A word with a separator or a colon is taken as a path, and PATH is not searched for it even
  // when nothing is found there.
  if (word.find_first_of("\\/:") != std::string::npos) {
    std::optional<std::string> path = AbsoluteHostPathOf(CommandLinePath(word));
    if (path && IsProgram(*path)) {
      return path;
    }
    return std::nullopt;
  }
  const char* path_variable = std::getenv("PATH");
  std::string lower = word;
  for (char& c : lower) {
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  std::istringstream directories(path_variable != nullptr ? path_variable : "");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    // Both spellings are tried in one directory before the next, so a lower-case match in an
    // earlier directory wins over an exact one in a later directory.
    for (const std::string& name : {word, lower}) {
      // An empty part of PATH stands for the current directory.
      const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
      if (IsProgram(candidate)) {
        return candidate;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> ConfiguredCommand(std::string_view configured,
                                                          const std::string& host_path) {
  std::istringstream text{std::string(configured)};
  std::vector<std::string> argv;
  // Words are split at white space alone and quotes have no meaning, so a program path with a
  // blank in it cannot be configured.
  for (std::string word; text >> word;) {
    argv.push_back(word);
  }
  if (argv.empty()) {
    return std::nullopt;
  }
  const std::optional<std::string> program = FindProgram(argv.front());
  if (!program) {
    return std::nullopt;
  }
  argv.front() = *program;
  // Added after the splitting, so a path with blanks stays one argument.
  argv.push_back(host_path);
  return argv;
}

void RunCommandAndPause(const std::vector<std::string>& argv) {
  SavedScreenArea before;
  SetColor(7, 0);
  Cls();
  Locate(std::nullopt, std::nullopt, false);
  int exit_status = 0;
  if (RunOutside(argv, exit_status) != kOk) {
    WriteTeletype(argv.front() + " could not be started.\r\n");
  }
  WriteTeletype("\r\n");
  ClearBox(25, 1, 25, kScreenColumns, 7);
  PressAKey(before, PressAKeyRows::kKept);
}

}  // namespace brmk::bkfiler
