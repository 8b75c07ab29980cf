/*
 * Parses the text form of a screen image into rows of CP437 characters and rows of attributes. One
 * Parser makes a single pass over the lines, with `next_` as the shared position: the header gives
 * the size and the legend, then come the text rows, then the attr rows, whose symbols are looked
 * up in the legend. Each stage starts where the previous one stopped, and the first error ends the
 * parse with a message naming its line.
 */
#include "tools/image_source.h"

#include <array>
#include <charconv>
#include <optional>

#include "console/cp437.h"

namespace brmk {
namespace {

constexpr int kMaxWidth = 80;
constexpr int kMaxHeight = 25;

// The lines are views into `text`, which must outlive them. A final newline adds no empty line:
// "a\n" gives one line, "a\n\n" gives two.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) {
      break;
    }
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  return TrimRight(text);
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  text = Trim(text);
  while (!text.empty()) {
    const std::size_t end = text.find_first_of(" \t");
    words.push_back(text.substr(0, end));
    if (end == std::string_view::npos) {
      break;
    }
    // Trimming again skips a run of separators, so no empty words arise.
    text = Trim(text.substr(end));
  }
  return words;
}

// The whole text must be a number: "80x", empty text and values too large for int give nullopt.
std::optional<int> Number(std::string_view text, int base = 10) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

class Parser {
 public:
  Parser(std::string_view text, ImageSource& image, std::string& error)
      : lines_(SplitLines(text)), image_(image), error_(error) {}

  // The order is fixed: the text rows need the height, and the attr rows need the legend and the
  // text rows.
  bool Parse() {
    image_ = ImageSource{};
    legend_.fill(-1);
    return ParseHeader() && ParseText() && ParseAttributes();
  }

 private:
  // Takes a 0-based index and reports it from 1. It returns false so that a caller can fail in one
  // statement.
  bool Fail(std::size_t line_index, const std::string& message) {
    error_ = "line " + std::to_string(line_index + 1) + ": " + message;
    return false;
  }

  bool ParseHeader() {
    for (; next_ < lines_.size(); ++next_) {
      const std::string_view line = Trim(lines_[next_]);
      if (line.empty() || line.front() == '#') {
        continue;
      }
      const std::vector<std::string_view> words = Words(line);
      if (words[0] == "text" && words.size() == 1) {
        // Leaves `next_` on the "text" line, which tells the check below that the line was found.
        break;
      }
      if ((words[0] == "width" || words[0] == "height") && words.size() == 2) {
        const std::optional<int> value = Number(words[1]);
        const int limit = words[0] == "width" ? kMaxWidth : kMaxHeight;
        if (!value || *value < 1 || *value > limit) {
          return Fail(next_, std::string(words[0]) + " must be 1 to " + std::to_string(limit));
        }
        (words[0] == "width" ? image_.width : image_.height) = *value;
      } else if (words[0] == "legend") {
        for (std::size_t i = 1; i < words.size(); ++i) {
          if (!AddLegend(words[i])) {
            return false;
          }
        }
      } else {
        return Fail(next_, "expected width, height, legend or text");
      }
    }
    if (next_ == lines_.size()) {
      return Fail(next_, "no \"text\" line");
    }
    // Accepted values start at 1, so 0 means that the line was not given.
    if (image_.width == 0 || image_.height == 0) {
      return Fail(next_, "width and height come first");
    }
    ++next_;
    return true;
  }

  // "a=1F" sets the attribute of 'a' to 0x1F. The symbol must be printable and not a blank, so a
  // blank inside an attr row is always an error.
  bool AddLegend(std::string_view entry) {
    const auto symbol = static_cast<unsigned char>(entry.empty() ? 0 : entry[0]);
    const std::optional<int> value =
        entry.size() == 4 && entry[1] == '=' ? Number(entry.substr(2), 16) : std::nullopt;
    if (symbol <= ' ' || symbol > '~' || !value) {
      return Fail(next_, "legend entry \"" + std::string(entry) + "\" is not x=HH");
    }
    if (legend_[symbol] >= 0) {
      return Fail(next_, "legend character \"" + std::string(1, static_cast<char>(symbol)) +
                             "\" given twice");
    }
    legend_[symbol] = *value;
    return true;
  }

  bool ParseText() {
    // ParseHeader leaves `next_` at most at the end, so the unsigned subtraction cannot wrap.
    if (lines_.size() - next_ < static_cast<std::size_t>(image_.height)) {
      return Fail(lines_.size(), "the text layer needs " + std::to_string(image_.height) + " rows");
    }
    for (int row = 0; row < image_.height; ++row, ++next_) {
      std::string characters;
      const std::string_view line = lines_[next_];
      std::size_t pos = 0;
      char32_t glyph = 0;
      while (NextUtf8(line, pos, glyph)) {
        const int code = glyph < 0x80 ? static_cast<int>(glyph) : UnicodeToCp437(glyph);
        // Only typed control characters are refused; a Unicode glyph whose CP437 code is below 32
        // passes.
        if (code < 32 && glyph < 0x80) {
          return Fail(next_, "control character in the text layer");
        }
        if (code < 0) {
          return Fail(next_, "a character without a CP437 code");
        }
        // One byte for each glyph, so the string length is the number of cells.
        characters += static_cast<char>(code);
      }
      image_.characters.push_back(characters);
    }
    if (next_ == lines_.size() || Trim(lines_[next_]) != "attr") {
      return Fail(next_, "expected \"attr\" after " + std::to_string(image_.height) + " text rows");
    }
    ++next_;
    return true;
  }

  bool ParseAttributes() {
    // With rows missing, `next_` runs past the last line, so it is compared before each use.
    for (int row = 0; row < image_.height; ++row, ++next_) {
      // Rows missing at the end of the file write nothing (editors drop trailing empty lines).
      const std::string_view line = next_ < lines_.size() ? TrimRight(lines_[next_]) : "";
      std::vector<std::uint8_t> attributes;
      for (char symbol : line) {
        // The cast keeps bytes above 127 from becoming negative indexes.
        const int value = legend_[static_cast<unsigned char>(symbol)];
        if (value < 0) {
          return Fail(next_, "\"" + std::string(1, symbol) + "\" is not in the legend");
        }
        attributes.push_back(static_cast<std::uint8_t>(value));
      }
      if (static_cast<int>(attributes.size()) > image_.width) {
        return Fail(next_, "the attr row is wider than the image");
      }
      std::string& characters = image_.characters[static_cast<std::size_t>(row)];
      // Blanks beyond the attr row are whatever an editor left there.
      while (characters.size() > attributes.size() && characters.back() == ' ') {
        characters.pop_back();
      }
      if (characters.size() > attributes.size()) {
        return Fail(next_, "text row " + std::to_string(row + 1) + " has " +
                               std::to_string(characters.size()) + " cells, its attr row " +
                               std::to_string(attributes.size()));
      }
      // Short text is padded, so "A" under "aaa" becomes "A" and two blanks. Both rows now have
      // equal length, which EncodeImage relies on when it indexes them together.
      characters.resize(attributes.size(), ' ');
      image_.attributes.push_back(std::move(attributes));
    }
    for (; next_ < lines_.size(); ++next_) {
      if (!Trim(lines_[next_]).empty()) {
        return Fail(next_, "more attr rows than the height");
      }
    }
    return true;
  }

  std::vector<std::string_view> lines_;
  ImageSource& image_;
  std::string& error_;
  std::size_t next_ = 0;
  std::array<int, 256> legend_{};  // attribute of each legend character, -1 when unset
};

}  // namespace

// `image` is reset at the start and may be partly filled on failure; `error` is written only on
// failure.
bool ParseImageSource(std::string_view text, ImageSource& image, std::string& error) {
  return Parser(text, image, error).Parse();
}

}  // namespace brmk
