/*
 * Gives a test a uniquely named directory that lasts as long as the object, with helpers that take
 * paths relative to it. Failures to create the directory or to write into it are reported as test
 * failures and do not throw, so the test runs on.
 */
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace brmk::test {

namespace {

// Memory-backed storage is used when asked for and present; otherwise TMPDIR decides, and an unset
// or empty TMPDIR means /tmp.
std::string BaseOf(TempDir::Place place) {
  std::error_code error;
  if (place == TempDir::Place::kMemory && std::filesystem::is_directory("/dev/shm", error)) {
    return "/dev/shm";
  }
  const char* base = std::getenv("TMPDIR");
  return base != nullptr && *base != '\0' ? base : "/tmp";
}

}  // namespace

TempDir::TempDir() : TempDir(Place::kDefault) {}

TempDir::TempDir(Place place) {
  std::string pattern = BaseOf(place) + "/brmk-test-XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable buffer, which then holds
  // the real name.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed for " << pattern;
    return;
  }
  // Resolves symbolic links, so the path matches what a program run there gets from getcwd.
  path_ = std::filesystem::canonical(pattern).string();
}

TempDir::~TempDir() {
  // An empty path means that construction failed and there is nothing to remove.
  if (path_.empty()) {
    return;
  }
  // With an error code, remove_all reports a failed removal without throwing a filesystem error
  // out of the destructor.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

std::string TempDir::Path(std::string_view relative) const {
  return path_ + "/" + std::string(relative);
}

void TempDir::WriteFile(std::string_view relative, std::string_view bytes) const {
  const std::filesystem::path file = Path(relative);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    ADD_FAILURE() << "cannot write " << file;
  }
}

void TempDir::WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
  WriteFile(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempDir::ReadFile(std::string_view relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  std::ostringstream contents;
  // A missing file reads as "", the same as an empty one; Exists tells them apart.
  contents << in.rdbuf();
  return contents.str();
}

std::vector<std::uint8_t> TempDir::ReadBytes(std::string_view relative) const {
  const std::string contents = ReadFile(relative);
  return {contents.begin(), contents.end()};
}

bool TempDir::Exists(std::string_view relative) const {
  std::error_code error;
  return std::filesystem::exists(Path(relative), error);
}

void TempDir::MakeDir(std::string_view relative) const {
  std::error_code error;
  std::filesystem::create_directories(Path(relative), error);
  // A directory that already exists is not an error.
  if (error) {
    ADD_FAILURE() << "cannot make " << Path(relative) << ": " << error.message();
  }
}

}  // namespace brmk::test
