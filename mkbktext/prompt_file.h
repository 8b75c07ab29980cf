#pragma once
// The prompt-text file BRMKTEXT: 614 records of 80 bytes, no header, record n at byte offset
// (n - 1) * 80, each the text padded with blanks. The routines return the error numbers of
// common/errors.h (0 = success).

#include <array>
#include <cstdint>
#include <string_view>

#include "common/files.h"
#include "mkbktext/prompt_table.h"

namespace brmk::mkbktext {

using PromptRecord = std::array<std::uint8_t, kPromptRecordBytes>;

// The 80 bytes of a text: cut to 80 and padded with blanks.
PromptRecord RecordOf(std::string_view text);

// The stored form of a record's default: right-justified defaults aligned so that their last
// character falls at the record's current maximum length; never cut to that length.
PromptRecord StoredDefault(const PromptTable& table, int record_number);

// Reads record n. A short read leaves the rest of `record` as it was.
[[nodiscard]] int ReadPromptRecord(FileHandle handle, int record_number, PromptRecord& record);
// Writes record n whole, in one write.
[[nodiscard]] int WritePromptRecord(FileHandle handle, int record_number,
                                    const PromptRecord& record);
[[nodiscard]] int WriteStoredDefault(FileHandle handle, const PromptTable& table,
                                     int record_number);

// Makes the file hold exactly 614 records. A shorter file gains the stored defaults of its
// missing records at its end (hidden ones get maximum length 80 in `table` first), then is
// flushed; a longer one is cut to 49,120 bytes; one of 614 records is left alone, stray tail
// bytes included. Stops at the first failed write.
[[nodiscard]] int BringToSize(FileHandle handle, PromptTable& table);

// Creates a fresh file (replacing any file of that name) holding the 614 defaults, the way the
// editor fills a file it has just created.
[[nodiscard]] int CreatePromptFile(std::string_view dos_path);

}  // namespace brmk::mkbktext
