#pragma once
// Whole files and DOS text files: lines end in CR LF, a lone LF or a lone CR, and a byte 26
// ends the text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"

namespace brmk {

// Reads the whole file, opened for reading (shared; read-only where write access is refused).
// A file that shrinks while it is read gives what it still held. Returns an error number.
[[nodiscard]] DosError ReadWholeFile(std::string_view dos_path, std::string& bytes);

// Splits DOS text into lines as its bytes arrive, in pieces of any size (a CR LF may be split
// between two pieces). Each line keeps at most `max_line_chars` characters; the rest of a longer
// line is passed over, so that memory stays bounded whatever the text holds.
class TextLineSplitter {
 public:
  explicit TextLineSplitter(std::size_t max_line_chars = std::string::npos)
      : max_line_chars_(max_line_chars) {}

  // Takes the next piece of the text; nothing more is taken once a byte 26 has ended it.
  void Feed(std::string_view piece);
  // The end of the text: a last line without a line end counts when it is not empty.
  void Finish();

  bool ended() const { return ended_; }
  // The lines complete so far, without their line ends.
  std::vector<std::string>& lines() { return lines_; }

 private:
  std::size_t max_line_chars_;
  std::vector<std::string> lines_;
  std::string line_;
  bool line_open_ = false;  // a character of the current line has been seen
  bool after_cr_ = false;   // the last byte was a CR, so an LF now belongs to it
  bool ended_ = false;
};

// The lines of a DOS text file, without their line ends. A last line without a line end counts
// when it is not empty.
std::vector<std::string> SplitTextLines(std::string_view bytes);
// The same lines as views into `bytes`.
std::vector<std::string_view> SplitTextLineViews(std::string_view bytes);

// The lines of a DOS text file (see SplitTextLines), read with ReadWholeFile.
[[nodiscard]] DosError ReadTextFileLines(std::string_view dos_path,
                                         std::vector<std::string>& lines);

// The first `max_lines` lines of a DOS text file, each cut to `max_line_chars` characters. The
// file is read in blocks only as far as those lines reach, so a huge file costs no more memory
// than a small one. Returns an error number (0 also when the file holds fewer lines).
[[nodiscard]] DosError ReadFirstTextLines(std::string_view dos_path, std::size_t max_lines,
                                          std::size_t max_line_chars,
                                          std::vector<std::string>& lines);

}  // namespace brmk
