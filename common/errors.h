#pragma once
// The error numbers that every file, device and directory routine reports (0 = success),
// and the texts shown for them. Callers test them where it matters; the routines never throw
// and never print.

#include <array>
#include <string_view>

namespace brmk {

enum DosError : int {
  kOk = 0,
  kDeviceWriteFault = 25,
  kPrinterOutOfPaper = 27,
  kBadFileHandle = 52,
  kFileNotFound = 53,  // also: a directory search finds no more files
  kDeviceError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,      // fewer bytes written than asked
  kInputPastEnd = 62,  // fewer bytes read than asked
  kBadFileName = 64,   // empty, holding a NUL, or too long for the host
  kDirectoryFull = 67,
  kUnknownDevice = 68,
  kWriteProtected = 70,
  kDriveNotReady = 71,
  kUnknownMedia = 72,
  kRenameAcrossDrives = 74,
  kAccessDenied = 75,
  kPathNotFound = 76,
  kInvalidDrive = 77,
  kTooManyOpenFiles = 78,
  kInvalidParameter = 82,  // a record number below 1, a negative offset, a bad element size
  kBufferTooSmall = 83,    // a transfer of 0 bytes
  kLockConflict = 85,
  kSharingConflict = 86,
  kReadOnlyFile = 87,
  kOtherError = 127,
};

// The error number for an errno value. `missing_directory` tells an ENOENT whose directory part
// does not exist (76) from one whose last component does not (53).
DosError ErrorFromErrno(int errno_value, bool missing_directory = false);

// The text of an error number, as a message shows it.
struct ErrorText {
  int number;
  std::string_view text;
};

// The texts of the error numbers: those of the file routines, and the few that memory, the
// sort engine and the date and time routines set (7, 14, 73, 79-84, 100).
inline constexpr std::array<ErrorText, 32> kErrorTexts = {{
    {7, "Out of memory"},
    {14, "Out of string space"},
    {kDeviceWriteFault, "Device fault"},
    {kPrinterOutOfPaper, "Out of paper"},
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
    {kDriveNotReady, "Drive not ready"},
    {kUnknownMedia, "Disk media error"},
    {73, "Network not installed"},
    {kRenameAcrossDrives, "Rename across disks"},
    {kAccessDenied, "Access denied"},
    {kPathNotFound, "Path not found"},
    {kInvalidDrive, "Invalid drive spec"},
    {kTooManyOpenFiles, "Too many handles"},
    {79, "Bad FAT image"},
    {80, "Invalid time data"},
    {81, "Invalid date data"},
    {kInvalidParameter, "Invalid parameter"},
    {kBufferTooSmall, "Buffer too small"},
    {84, "Current directory renamed"},
    {kLockConflict, "Locking conflict"},
    {kSharingConflict, "Sharing conflict"},
    {kReadOnlyFile, "Read-only conflict"},
    {100, "Insufficient number of elements"},
}};

// The text shown for a number the table does not hold.
inline constexpr std::string_view kUndefinedErrorText = "Undefined error";

// The text of an error number: its entry in kErrorTexts, or kUndefinedErrorText.
constexpr std::string_view ErrorTextOf(int error) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.number == error) {
      return entry.text;
    }
  }
  return kUndefinedErrorText;
}

}  // namespace brmk
