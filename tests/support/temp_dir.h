#pragma once
// A temporary directory for a test: made with mkdtemp under $TMPDIR (or /tmp) and removed with
// everything in it when the object goes. Files are read and written as bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brmk::test {

class TempDir {
 public:
  TempDir();
  // With kMemory, made on the memory file system where there is one (/dev/shm): for tests that
  // rewrite files hundreds of times, whose syncs then cost nothing.
  enum class Place { kDefault, kMemory };
  explicit TempDir(Place place);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's absolute path, and the path of a name (or "a/b") inside it.
  const std::string& path() const { return path_; }
  std::string Path(std::string_view relative) const;

  // Writes (creates or replaces) a file, making the directories it lies in.
  void WriteFile(std::string_view relative, std::string_view bytes) const;
  void WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;
  // The contents of a file; empty when it does not exist.
  std::string ReadFile(std::string_view relative) const;
  std::vector<std::uint8_t> ReadBytes(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  void MakeDir(std::string_view relative) const;

 private:
  std::string path_;
};

}  // namespace brmk::test
