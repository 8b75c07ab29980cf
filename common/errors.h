#pragma once
// The error numbers that every file, device and directory routine reports (0 = success).
// Callers test them where it matters; the routines never throw and never print.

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

}  // namespace brmk
