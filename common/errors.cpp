#include "common/errors.h"

#include <cerrno>

#include "common/files.h"

namespace brmk {

namespace {
// Each thread's own: the file routines of an operation may run on more than one.
thread_local DosError last_file_error = kOk;
}  // namespace

DosError LastFileError() {
  return last_file_error;
}

DosError SetLastFileError(DosError error) {
  last_file_error = error;
  return error;
}

// errno values the table does not name: the hardware-flavoured ones (EIO, ENXIO, ENODEV) are
// device errors (57); a broken printer pipe is a device write fault (25); a busy executable is
// a sharing conflict (86); everything else, EISDIR included, is "any other operating-system
// error" (127).
DosError ErrorFromErrno(int errno_value, bool missing_directory) {
  switch (errno_value) {
    case 0:
      return kOk;
    case ENOENT:
      return missing_directory ? kPathNotFound : kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
      return kAccessDenied;
    case EEXIST:
      return kFileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EROFS:
      return kWriteProtected;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EXDEV:
      return kRenameAcrossDrives;
    case EBADF:
      return kBadFileHandle;
    case ENAMETOOLONG:
      return kBadFileName;
    case EAGAIN:
      return kLockConflict;
    case ETXTBSY:
      return kSharingConflict;
    case EPIPE:
      return kDeviceWriteFault;
    case EIO:
    case ENXIO:
    case ENODEV:
      return kDeviceError;
    default:
      return kOtherError;
  }
}

}  // namespace brmk
