// Screen images: the source format, the encoder, and compiled images shown by ShowImage.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "console/console.h"
#include "test_images.h"
#include "tools/image_encoder.h"
#include "tools/image_source.h"

namespace brmk {
namespace {

// A screen of "." in attribute 42, so that cells an image does not write can be told.
void FillScreen() {
  ResetConsole();
  VideoMemory& video = MutableVideo();
  // A cell is two bytes, the character and then its attribute, so the loop steps by two.
  for (int offset = 0; offset < kVideoBytes; offset += 2) {
    video[offset] = '.';
    video[offset + 1] = 0x42;
  }
}

// The path is taken relative to BRMK_SOURCE_DIR, and binary mode leaves the line ends as the file
// has them. A parse failure is recorded with EXPECT, which does not stop the test, so the caller
// may get a source that is only partly filled.
ImageSource ReadSource(const std::string& relative_path) {
  std::ifstream in(std::string(BRMK_SOURCE_DIR) + "/" + relative_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ImageSource source;
  std::string error;
  EXPECT_TRUE(ParseImageSource(text.str(), source, error)) << relative_path << ": " << error;
  return source;
}

// Checks that rows first_row.. of the screen hold the source's cells, and that every other cell
// still holds the fill.
void ExpectScreenShows(const ImageSource& source, int first_row) {
  for (int row = 1; row <= kScreenRows; ++row) {
    // Screen rows count from 1 and image rows from 0. With first_row 6, screen row 6 is image row
    // 0, and rows 1 to 5 come out negative and must still hold the fill.
    const int image_row = row - first_row;
    const bool inside = image_row >= 0 && image_row < static_cast<int>(source.attributes.size());
    // The attribute row decides how many cells were written. A row shorter than the screen leaves
    // the fill to its right, and a row outside the image writes nothing.
    const std::size_t written = inside ? source.attributes[image_row].size() : 0;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int offset = RowOffset(row) + (column - 1) * 2;
      const std::size_t cell = static_cast<std::size_t>(column - 1);
      if (cell < written) {
        // Plain char may be signed, so without the cast a character such as 0xC9 would compare as
        // a negative number.
        ASSERT_EQ(Video()[offset], static_cast<std::uint8_t>(source.characters[image_row][cell]))
            << "row " << row << " column " << column;
        ASSERT_EQ(Video()[offset + 1], source.attributes[image_row][cell])
            << "row " << row << " column " << column;
      } else {
        ASSERT_EQ(Video()[offset], '.') << "row " << row << " column " << column;
        ASSERT_EQ(Video()[offset + 1], 0x42) << "row " << row << " column " << column;
      }
    }
  }
}

TEST(CompiledImages, FullScreenImageShowsItsSource) {
  const ImageSource source = ReadSource("console/images/test/1.img");
  // ASSERT stops here if the source was not read in full, before its rows are compared with the
  // screen.
  ASSERT_EQ(source.attributes.size(), 25u);
  const ScreenImage& image = images::Test(1);
  EXPECT_EQ(image.width, 80);
  EXPECT_EQ(image.height, 25);
  EXPECT_LT(image.length_bytes, 2000);  // compressed well below one byte a cell
  FillScreen();
  ShowImage(image, 0);
  // Offset 0 is the top left cell, which the helper counts as row 1.
  ExpectScreenShows(source, 1);
}

TEST(CompiledImages, PartialImageKeepsWhatTheScreenHeld) {
  const ImageSource source = ReadSource("console/images/test/2.img");
  FillScreen();
  // ShowImage takes a byte offset into video memory, not a row number, so row 6 goes through
  // RowOffset.
  ShowImage(images::Test(2), RowOffset(6));
  ExpectScreenShows(source, 6);
}

TEST(CompiledImages, UnknownNumberIsAnEmptyImage) {
  EXPECT_EQ(images::Test(99).length_bytes, 0);
  FillScreen();
  ShowImage(images::Test(99), 0);
  // A source without rows makes the helper expect the fill in every cell, which shows that nothing
  // was drawn.
  ExpectScreenShows(ImageSource{}, 1);
}

// The two arguments must have one entry per cell each. The width stays 80 even when the row is
// shorter.
ImageSource OneRow(const std::string& characters, const std::vector<std::uint8_t>& attributes) {
  ImageSource source;
  source.width = 80;
  source.height = 1;
  source.characters = {characters};
  source.attributes = {attributes};
  return source;
}

TEST(ImageEncoder, UsesTheShortCodes) {
  struct Case {
    const char* name;
    ImageSource source;
    std::vector<std::uint8_t> bytes;
  };
  // Codes as the cases show them: 0 to 15 set the foreground, 16 to 23 the background, 27 flips
  // the top attribute bit, 24 starts the next row, 25 and a count write blanks, and 26, a count
  // and a character write a run. Counts are stored less one, so 80 blanks give 25, 79. Decoding
  // starts from attribute 0, which is why 0x00 needs no code, while 0x1F needs 15 and 16 + 1 = 17.
  // Characters that would read as codes go into a run even when single.
  const std::vector<Case> cases = {
      {"80 blanks",
       OneRow(std::string(80, ' '), std::vector<std::uint8_t>(80, 0x1F)),
       {15, 17, 25, 79}},
      {"two blanks stay literal", OneRow("  ", {0x07, 0x07}), {7, ' ', ' '}},
      {"a run of four", OneRow("xxxx", std::vector<std::uint8_t>(4, 0x00)), {26, 3, 'x'}},
      {"three stay literal", OneRow("xxx", std::vector<std::uint8_t>(3, 0x00)), {'x', 'x', 'x'}},
      {"control codes always as a run", OneRow("\x01\x19", {0x00, 0x00}), {26, 0, 1, 26, 0, 25}},
      {"attribute codes only for the half that changes",
       OneRow("abcd", {0x1E, 0x1F, 0x4F, 0xCF}),
       {14, 17, 'a', 15, 'b', 20, 'c', 27, 'd'}},
      {"a run breaks at an attribute change",
       OneRow("xxxxx", {0, 0, 0, 0, 0x80}),
       {26, 3, 'x', 27, 'x'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeImage(c.source), c.bytes) << c.name;
  }
  ImageSource rows;
  rows.width = 80;
  rows.height = 4;
  rows.characters = {"a", "", "b", ""};
  rows.attributes = {{0x07}, {}, {0x07}, {}};
  // The attribute carries over from row to row, so 7 appears once. The empty second row costs one
  // more 24, and the empty last row adds no code at all.
  EXPECT_EQ(EncodeImage(rows), (std::vector<std::uint8_t>{7, 'a', 24, 24, 'b'}));
  ImageSource long_run = OneRow(std::string(80, '#'), std::vector<std::uint8_t>(80, 0));
  long_run.characters[0] += std::string(300, '#');  // runs longer than 256 are split
  long_run.attributes[0].resize(380, 0);
  // The row now has 380 equal cells: 256 go into the first run with count byte 255, and the
  // remaining 124 into a second with count byte 123.
  EXPECT_EQ(EncodeImage(long_run), (std::vector<std::uint8_t>{26, 255, '#', 26, 123, '#'}));
}

TEST(ImageEncoder, DecodesBackToTheSource) {
  // Random images over a small alphabet of characters and attributes, so that runs, control
  // codes and attribute changes all occur; each is shown over a filled screen and compared.
  std::mt19937 random(1996);
  // Blank and x are listed twice and so are drawn twice as often as the others. The bytes 01, 19
  // and 1A fall among the encoder's own codes and must survive as characters.
  const std::string alphabet = std::string("  xx#\x01\x19\x1A\xFF\xC4", 10);
  // Some entries differ in one part only, such as 07 and 0F in the foreground or 70 and F0 in the
  // top bit, so partial attribute changes occur too. 00 equals the state decoding starts from.
  const std::vector<std::uint8_t> palette = {0x00, 0x07, 0x1F, 0x9E, 0x70, 0xF0, 0x0F};
  for (int trial = 0; trial < 200; ++trial) {
    ImageSource source;
    source.width = 80;
    source.height = 1 + static_cast<int>(random() % 25);
    for (int row = 0; row < source.height; ++row) {
      // About a quarter of the rows are forced empty; the rest have 0 to 80 cells.
      const int length = random() % 4 == 0 ? 0 : static_cast<int>(random() % 81);
      std::string characters;
      std::vector<std::uint8_t> attributes;
      std::uint8_t attribute = palette[random() % palette.size()];
      char character = ' ';
      for (int i = 0; i < length; ++i) {
        // The previous character is kept about two times in three, and the attribute four times in
        // five, so repeats build up and are sometimes cut by an attribute change.
        if (random() % 3 == 0) {
          character = alphabet[random() % alphabet.size()];
        }
        if (random() % 5 == 0) {
          attribute = palette[random() % palette.size()];
        }
        characters += character;
        attributes.push_back(attribute);
      }
      source.characters.push_back(characters);
      source.attributes.push_back(attributes);
    }
    const std::vector<std::uint8_t> bytes = EncodeImage(source);
    FillScreen();
    // The image only points at the encoded bytes, so the vector has to outlive this call.
    ShowImage(ScreenImage{static_cast<std::uint16_t>(bytes.size()), 80,
                          static_cast<std::uint8_t>(source.height), bytes.data()},
              0);
    SCOPED_TRACE(trial);
    ExpectScreenShows(source, 1);
    // A failed ASSERT in the helper leaves only the helper. This check ends the test at the first
    // bad trial, whose number the trace prints; the fixed seed makes the same trial come up again.
    if (HasFatalFailure()) {
      return;
    }
  }
}

TEST(ImageSourceFormat, ParsesLayersAndPadsShortTextRows) {
  const std::string text =
      "# a comment\r\n"
      "width 10\n"
      "height 3\n"
      "legend a=1F b=70\n"
      "legend c=8E\n"
      "text\n"
      "#b\n"
      "╔═\n"
      "   \n"
      "attr\n"
      "aaab\n"
      "cc\n";
  ImageSource source;
  std::string error;
  ASSERT_TRUE(ParseImageSource(text, source, error)) << error;
  EXPECT_EQ(source.width, 10);
  EXPECT_EQ(source.height, 3);
  ASSERT_EQ(source.characters.size(), 3u);
  // The text row has two characters and its attr row four, so two blanks are added to match.
  EXPECT_EQ(source.characters[0], "#b  ");  // no comment inside the text layer
  EXPECT_EQ(source.attributes[0], (std::vector<std::uint8_t>{0x1F, 0x1F, 0x1F, 0x70}));
  // The UTF-8 box characters become one CP437 byte each, so the row is two cells long, as its attr
  // row is.
  EXPECT_EQ(source.characters[1], "\xC9\xCD");
  EXPECT_EQ(source.attributes[1], (std::vector<std::uint8_t>{0x8E, 0x8E}));
  // The third attr row is missing: the row writes nothing (blanks beyond it are no error).
  EXPECT_EQ(source.characters[2], "");
  EXPECT_TRUE(source.attributes[2].empty());
}

TEST(ImageSourceFormat, ErrorsGiveTheLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* error_start;
  };
  const std::string header = "width 5\nheight 2\nlegend a=07\ntext\n";
  const std::vector<Case> cases = {
      {"text longer than attr", "abc\n\nattr\naa\n", "line 8:"},
      {"not in the legend", "ab\n\nattr\nab\n", "line 8:"},
      {"attr wider than the image", "\n\nattr\naaaaaa\n", "line 8:"},
      {"no attr line", "a\nb\nc\n", "line 7:"},
      {"too many attr rows", "\n\nattr\na\na\na\n", "line 10:"},
      {"a blank inside an attr row", "a b\n\nattr\na a\n", "line 8:"},
      {"no CP437 code", "€\n\nattr\na\n", "line 5:"},
      {"a tab", "\t\n\nattr\na\n", "line 5:"},
      {"too few text rows", "a\n", "line 6:"},
  };
  for (const Case& c : cases) {
    ImageSource source;
    std::string error;
    EXPECT_FALSE(ParseImageSource(header + c.text, source, error)) << c.name;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << c.name << ": " << error;
  }
  // In order: no width, a width above 80, a one-digit attribute, a legend letter given twice, a
  // blank as legend letter, and an unknown keyword.
  for (const char* bad_header :
       {"height 2\ntext\n", "width 81\nheight 2\ntext\n", "width 5\nheight 2\nlegend a=7\ntext\n",
        "width 5\nheight 2\nlegend a=07 a=1F\ntext\n", "width 5\nheight 2\nlegend  =07\ntext\n",
        "width 5\nsize 2\n"}) {
    ImageSource source;
    std::string error;
    EXPECT_FALSE(ParseImageSource(bad_header, source, error)) << bad_header;
    EXPECT_NE(error, "") << bad_header;
  }
}

}  // namespace
}  // namespace brmk
