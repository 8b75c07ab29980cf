// The error texts: every number the file routines report has its own text, the others read
// "Undefined error".

#include <gtest/gtest.h>

#include <string_view>

#include "common/errors.h"

namespace brmk {
namespace {

// The expected texts are written out here and compared whole, so any change of wording, capitals
// or spacing in the table fails this test.
TEST(ErrorTexts, EveryNumberOfTheFileRoutinesHasItsText) {
  const struct {
    // A plain int, so that the named constants and the bare numbers 7, 14 and 100 can stand in one
    // table.
    int error;
    std::string_view text;
  } cases[] = {
      {kDeviceWriteFault, "Device fault"},
      {kBadFileHandle, "Bad file number"},
      {kFileNotFound, "File not found"},
      {kDeviceError, "Device I/O error"},
      {kFileAlreadyExists, "File already exists"},
      {kDiskFull, "Disk is full"},
      {kInputPastEnd, "Input past end"},
      {kBadFileName, "Bad filename"},
      {kDirectoryFull, "Directory is full"},
      {kUnknownDevice, "Device unavailable"},
      {kWriteProtected, "Write protect violation"},
      {kRenameAcrossDrives, "Rename across disks"},
      {kAccessDenied, "Access denied"},
      {kPathNotFound, "Path not found"},
      {kInvalidDrive, "Invalid drive spec"},
      {kTooManyOpenFiles, "Too many handles"},
      {kInvalidParameter, "Invalid parameter"},
      {kBufferTooSmall, "Buffer too small"},
      {kLockConflict, "Locking conflict"},
      {kReadOnlyFile, "Read-only conflict"},
      {7, "Out of memory"},
      {14, "Out of string space"},
      {100, "Insufficient number of elements"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorTextOf(c.error), c.text) << c.error;
  }
}

// 99 lies just below 100, which has a text, and -53 checks that a negative number gets the
// fallback text too.
TEST(ErrorTexts, ANumberOutsideTheTableIsUndefined) {
  // A braced list in a range-for must deduce one element type, so the constant is made an int
  // beside the literals.
  for (const int error : {0, 1, 26, 99, int{kOtherError}, -53}) {
    EXPECT_EQ(ErrorTextOf(error), "Undefined error") << error;
  }
}

}  // namespace
}  // namespace brmk
