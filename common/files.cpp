#include "common/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "common/dos_path.h"
#include "common/errors.h"
#include "common/process.h"
#include "common/side_task.h"
#include "common/transient_files.h"

namespace brmk {

namespace {

// Handles 0-4 belong to the standard devices, as on DOS; files get 5 and up.
constexpr FileHandle kFirstHandle = 5;
constexpr std::size_t kArrayPieceBytes = 32 * 1024;
// SyncTogether runs at most this many syncs at a time.
constexpr std::size_t kMostSyncThreads = 8;

// A negative fd marks a free place in the table. printer_pid is above 0 only when fd is the write
// end of a pipe to a printer command, and both WriteAll and CloseFile branch on that.
struct OpenEntry {
  int fd = -1;
  bool device = false;
  pid_t printer_pid = -1;  // the command that reads a printer pipe
};

// The table of open handles. A whole-file operation may run its file routines on more than one
// thread (a file written on one while the next is made on another), so the table is reached
// under its lock, and an entry stays where it is while others are added (a deque), so that a
// thread may go on using the entry of its own open handle.
std::mutex open_files_lock;
std::deque<OpenEntry> open_files;

OpenEntry* Lookup(FileHandle handle) {
  if (handle < kFirstHandle) {
    return nullptr;
  }
  auto index = static_cast<std::size_t>(handle - kFirstHandle);
  const std::lock_guard<std::mutex> lock(open_files_lock);
  if (index >= open_files.size() || open_files[index].fd < 0) {
    return nullptr;
  }
  return &open_files[index];
}

// Takes the entry of an open handle out of the table, which frees its number.
OpenEntry TakeEntry(OpenEntry& entry) {
  const std::lock_guard<std::mutex> lock(open_files_lock);
  return std::exchange(entry, OpenEntry{});
}

// The start of every routine on an open handle: an injected fault for `routine`, else the
// handle's entry (52 for a handle that is not open).
DosError EnterHandleRoutine(std::string_view routine, FileHandle handle, OpenEntry*& entry) {
  if (DosError fault = TakeInjectedFault(routine)) {
    return fault;
  }
  entry = Lookup(handle);
  return entry == nullptr ? kBadFileHandle : kOk;
}

FileHandle AddEntry(const OpenEntry& entry) {
  const std::lock_guard<std::mutex> lock(open_files_lock);
  for (std::size_t i = 0; i < open_files.size(); ++i) {
    if (open_files[i].fd < 0) {
      open_files[i] = entry;
      return kFirstHandle + static_cast<FileHandle>(i);
    }
  }
  open_files.push_back(entry);
  return kFirstHandle + static_cast<FileHandle>(open_files.size() - 1);
}

DosError Fail(DosError error) {
  return SetLastFileError(error);
}

DosError FailErrno() {
  return SetLastFileError(ErrorFromErrno(errno));
}

// A printer command gets the read end of a pipe as its standard input; its own output would
// land on the screen, so it goes to /dev/null.
DosError OpenPrinterPipe(const HostPath& target, OpenEntry& entry) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    return ErrorFromErrno(errno);
  }
  pid_t pid = -1;
  DosError error = StartProgram(target.printer_command, ends[0], true, pid);
  close(ends[0]);
  if (error != kOk) {
    close(ends[1]);
    return kUnknownDevice;
  }
  entry.fd = ends[1];
  entry.printer_pid = pid;
  return kOk;
}

DosError OpenDevice(const HostPath& target, FileHandle& handle) {
  OpenEntry entry;
  entry.device = true;
  if (target.device == DeviceKind::kPrinter && !target.printer_command.empty()) {
    if (DosError error = OpenPrinterPipe(target, entry); error != kOk) {
      return Fail(error);
    }
  } else {
    int flags = target.device == DeviceKind::kNull ? O_RDWR : O_WRONLY | O_CREAT | O_APPEND;
    entry.fd = open(target.path.c_str(), flags | O_CLOEXEC, 0666);
    if (entry.fd < 0 && target.device == DeviceKind::kPrinter &&
        (errno == ENOENT || errno == ENOTDIR || errno == ENXIO || errno == ENODEV)) {
      return Fail(kUnknownDevice);  // no such printer
    }
    if (entry.fd < 0) {
      return FailErrno();
    }
  }
  handle = AddEntry(entry);
  return Fail(kOk);
}

DosError OpenHost(const HostPath& target, int flags, FileHandle& handle) {
  if (target.error != kOk) {
    return Fail(target.error);
  }
  if (target.device != DeviceKind::kNone) {
    return OpenDevice(target, handle);
  }
  int fd = open(target.path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    return FailErrno();
  }
  handle = AddEntry(OpenEntry{fd, false, -1});
  return Fail(kOk);
}

// A write to a printer pipe whose reader has gone raises SIGPIPE, which would end the
// program. The signal is held back for the write and one that it raised is discarded (the
// kernel raises it even when the write still delivered part of the bytes), so that the
// write reports EPIPE instead.
ssize_t WriteWithoutSigpipe(int fd, const void* buffer, std::size_t count) {
  sigset_t pipe_signal;
  sigset_t old_mask;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  sigset_t pending;
  sigpending(&pending);
  // A SIGPIPE that was already waiting before the write belongs to someone else and must stay
  // pending, so only one that appears during the write is taken away.
  bool already_pending = sigismember(&pending, SIGPIPE) == 1;
  ssize_t written = write(fd, buffer, count);
  int saved_errno = errno;
  sigpending(&pending);
  if (!already_pending && sigismember(&pending, SIGPIPE) == 1) {
    // The zero timeout makes sigtimedwait collect the pending signal without waiting. It has to
    // happen before the old mask is restored, or the signal would be delivered at that moment.
    timespec no_wait{};
    sigtimedwait(&pipe_signal, nullptr, &no_wait);
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  // The caller reads errno to tell EINTR and EPIPE apart, and the signal calls in between may have
  // changed it.
  errno = saved_errno;
  return written;
}

DosError ReadAll(int fd, void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  auto* bytes = static_cast<char*>(buffer);
  // A read may deliver fewer bytes than asked (pipes, devices); only end of file stops it.
  while (done < count) {
    ssize_t got = read(fd, bytes + done, count - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return ErrorFromErrno(errno);
    }
    if (got == 0) {
      return kInputPastEnd;
    }
    done += static_cast<std::size_t>(got);
  }
  return kOk;
}

// As ReadAll, from `offset` on, leaving the file position where it is.
DosError ReadAllAt(int fd, std::int64_t offset, void* buffer, std::size_t count,
                   std::size_t& done) {
  done = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t got = pread(fd, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return ErrorFromErrno(errno);
    }
    if (got == 0) {
      return kInputPastEnd;
    }
    done += static_cast<std::size_t>(got);
  }
  return kOk;
}

DosError WriteAll(const OpenEntry& entry, const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t put = entry.printer_pid > 0 ? WriteWithoutSigpipe(entry.fd, bytes + done, count - done)
                                        : write(entry.fd, bytes + done, count - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put < 0) {
      return ErrorFromErrno(errno);
    }
    if (put == 0) {
      return kDiskFull;
    }
    done += static_cast<std::size_t>(put);
  }
  return kOk;
}

// A record of 0 bytes is a transfer of 0 bytes (83), as for ReadBytes and WriteBytes.
DosError SeekRecord(const OpenEntry& entry, std::int64_t record_number,
                    std::size_t record_len_bytes) {
  if (record_len_bytes == 0) {
    return kBufferTooSmall;
  }
  if (record_number < 1 || record_len_bytes > static_cast<std::size_t>(INT64_MAX) ||
      record_number - 1 > INT64_MAX / static_cast<std::int64_t>(record_len_bytes)) {
    return kInvalidParameter;
  }
  off_t offset = (record_number - 1) * static_cast<std::int64_t>(record_len_bytes);
  if (lseek(entry.fd, offset, SEEK_SET) < 0) {
    return ErrorFromErrno(errno);
  }
  return kOk;
}

// The replacement of a file keeps the old file's group, where its owner may set it, and its
// permission bits, so that the programs that shared the old file (BBS nodes running as another
// user of the group) can still open it. Both are best-effort: a file system without
// permissions refuses them, and the file keeps the access it was created with.
void KeepAccess(const std::string& host_path, const struct stat& old_file) {
  struct stat now {};
  if (stat(host_path.c_str(), &now) == 0 && now.st_gid != old_file.st_gid) {
    static_cast<void>(chown(host_path.c_str(), static_cast<uid_t>(-1), old_file.st_gid));
  }
  static_cast<void>(chmod(host_path.c_str(), old_file.st_mode & 07777));
}

// Copies the file `from` (open for reading) into the new file `to`, giving the copy the old
// file's permission bits and times (best-effort, as for a replacement), and syncs it.
DosError CopyContents(int from, int to, const struct stat& old_file) {
  constexpr std::size_t kCopyBlockBytes = 64 * 1024;
  std::vector<char> block(kCopyBlockBytes);
  DosError error = kOk;
  while (error == kOk) {
    std::size_t got = 0;
    DosError read_error = ReadAll(from, block.data(), block.size(), got);
    if (read_error != kOk && read_error != kInputPastEnd) {
      return read_error;
    }
    if (got > 0) {
      error = WriteAll(OpenEntry{to, false, -1}, block.data(), got);
    }
    if (read_error == kInputPastEnd) {
      break;
    }
  }
  static_cast<void>(fchmod(to, old_file.st_mode & 07777));
  const timespec times[2] = {old_file.st_atim, old_file.st_mtim};
  static_cast<void>(futimens(to, times));
  if (error == kOk && fsync(to) != 0) {
    error = ErrorFromErrno(errno);
  }
  return error;
}

// Makes `backup` a copy of the old file `old_host_path`: the copy is written and synced under a
// hidden name beside the backup and then renamed over it, so that an older backup stays whole
// until the new one is complete. A copy that fails is removed.
DosError MakeBackup(const std::string& old_host_path, const struct stat& old_file,
                    const std::string& backup_host_path) {
  std::size_t slash = backup_host_path.rfind('/');
  std::string copy_path =
      backup_host_path.substr(0, slash + 1) + "." + backup_host_path.substr(slash + 1) + ".tmp";
  unlink(copy_path.c_str());  // a copy left by a run that was killed, if any
  int from = open(old_host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) {
    return ErrorFromErrno(errno);
  }
  int to = open(copy_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (to < 0) {
    DosError error = ErrorFromErrno(errno);
    close(from);
    return error;
  }
  int slot = RegisterTransientFile(copy_path);
  DosError error = CopyContents(from, to, old_file);
  close(from);  // only read: nothing to report
  if (close(to) != 0 && error == kOk) {
    error = ErrorFromErrno(errno);
  }
  if (DosError fault = TakeInjectedFault("backup"); fault != kOk && error == kOk) {
    error = fault;  // as if the copy had failed: it is there to be removed
  }
  if (error == kOk && rename(copy_path.c_str(), backup_host_path.c_str()) != 0) {
    error = ErrorFromErrno(errno);
  }
  if (error != kOk) {
    unlink(copy_path.c_str());  // a part copy; if it cannot go, the next backup removes it
  }
  UnregisterTransientFile(slot);
  return error;
}

// Bytes of one element of the whole-array routines; 0 for an unknown code.
std::int64_t ElementBytes(int element_size) {
  switch (element_size) {
    case kElementInt16:
      return 2;
    case kElementInt32:
    case kElementSingle:
      return 4;
    case kElementDouble:
      return 8;
    default:
      // A positive code is itself the element's length in bytes, as for fixed-length text.
      return element_size > 0 ? element_size : 0;
  }
}

DosError ArrayBytes(std::int64_t count, int element_size, std::int64_t& total_bytes) {
  std::int64_t element_bytes = ElementBytes(element_size);
  if (element_bytes == 0 || count < 0 || count > INT64_MAX / element_bytes) {
    return kInvalidParameter;
  }
  if (count == 0) {
    return kBufferTooSmall;
  }
  total_bytes = count * element_bytes;
  return kOk;
}

// The first error of a sequence of steps is the one reported.
DosError FirstError(DosError first, DosError next) {
  return first != kOk ? first : next;
}

}  // namespace

DosError OpenFile(std::string_view dos_path, FileHandle& handle, bool read_only) {
  handle = kNoHandle;
  if (DosError fault = TakeInjectedFault("open")) {
    return Fail(fault);
  }
  HostPath target = ResolveExisting(dos_path);
  DosError error = OpenHost(target, O_RDWR, handle);
  if (error == kOk || !read_only || target.device != DeviceKind::kNone) {
    return error;
  }
  if (error != kAccessDenied && error != kWriteProtected) {
    return error;
  }
  return OpenHost(target, O_RDONLY, handle);
}

DosError CreateFile(std::string_view dos_path, FileHandle& handle) {
  handle = kNoHandle;
  if (DosError fault = TakeInjectedFault("create")) {
    return Fail(fault);
  }
  return OpenHost(ResolveForCreate(dos_path), O_RDWR | O_CREAT | O_TRUNC, handle);
}

DosError OpenOrCreateFile(std::string_view dos_path, FileHandle& handle) {
  handle = kNoHandle;
  if (DosError fault = TakeInjectedFault("open")) {
    return Fail(fault);
  }
  return OpenHost(ResolveForCreate(dos_path), O_RDWR | O_CREAT, handle);
}

DosError OpenPrinter(int port, FileHandle& handle) {
  handle = kNoHandle;
  if (DosError fault = TakeInjectedFault("open")) {
    return Fail(fault);
  }
  return OpenHost(ResolvePrinter(port), O_WRONLY, handle);
}

DosError CloseFile(FileHandle handle) {
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("close", handle, entry); error != kOk) {
    return Fail(error);
  }
  const OpenEntry closing = TakeEntry(*entry);
  DosError error = close(closing.fd) == 0 ? kOk : ErrorFromErrno(errno);
  // A printer command that fails has not printed: that is a device error of the printer.
  if (closing.printer_pid > 0 && WaitForProgram(closing.printer_pid) != 0) {
    error = FirstError(error, kDeviceError);
  }
  return Fail(error);
}

void CloseIgnoringError(FileHandle handle) {
  static_cast<void>(CloseFile(handle));
}

DosError ReadBytes(FileHandle handle, void* buffer, std::size_t count, std::size_t* bytes_read) {
  if (bytes_read != nullptr) {
    *bytes_read = 0;
  }
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("read", handle, entry); error != kOk) {
    return Fail(error);
  }
  if (count == 0) {
    return Fail(kBufferTooSmall);
  }
  std::size_t done = 0;
  DosError error = ReadAll(entry->fd, buffer, count, done);
  if (bytes_read != nullptr) {
    *bytes_read = done;
  }
  return Fail(error);
}

DosError ReadBytesAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t count,
                     std::size_t* bytes_read) {
  if (bytes_read != nullptr) {
    *bytes_read = 0;
  }
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("read", handle, entry); error != kOk) {
    return Fail(error);
  }
  if (count == 0) {
    return Fail(kBufferTooSmall);
  }
  if (offset < 0 || count > static_cast<std::size_t>(INT64_MAX - offset)) {
    return Fail(kInvalidParameter);
  }
  std::size_t done = 0;
  DosError error = ReadAllAt(entry->fd, offset, buffer, count, done);
  if (bytes_read != nullptr) {
    *bytes_read = done;
  }
  return Fail(error);
}

DosError WriteBytes(FileHandle handle, const void* buffer, std::size_t count) {
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("write", handle, entry); error != kOk) {
    return Fail(error);
  }
  if (count == 0) {
    return Fail(kBufferTooSmall);
  }
  return Fail(WriteAll(*entry, buffer, count));
}

DosError ReadRecord(FileHandle handle, std::int64_t record_number, std::size_t record_len_bytes,
                    void* buffer) {
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("read", handle, entry); error != kOk) {
    return Fail(error);
  }
  if (DosError error = SeekRecord(*entry, record_number, record_len_bytes); error != kOk) {
    return Fail(error);
  }
  std::size_t done = 0;
  return Fail(ReadAll(entry->fd, buffer, record_len_bytes, done));
}

DosError WriteRecord(FileHandle handle, std::int64_t record_number, std::size_t record_len_bytes,
                     const void* buffer) {
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("write", handle, entry); error != kOk) {
    return Fail(error);
  }
  if (DosError error = SeekRecord(*entry, record_number, record_len_bytes); error != kOk) {
    return Fail(error);
  }
  return Fail(WriteAll(*entry, buffer, record_len_bytes));
}

DosError SeekFile(FileHandle handle, std::int64_t offset) {
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("seek", handle, entry); error != kOk) {
    return Fail(error);
  }
  if (offset < 0) {
    return Fail(kInvalidParameter);
  }
  if (lseek(entry->fd, offset, SEEK_SET) < 0) {
    return FailErrno();
  }
  return Fail(kOk);
}

DosError FilePosition(FileHandle handle, std::int64_t& offset) {
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("seek", handle, entry); error != kOk) {
    return Fail(error);
  }
  off_t position = lseek(entry->fd, 0, SEEK_CUR);
  if (position < 0) {
    return FailErrno();
  }
  offset = position;
  return Fail(kOk);
}

DosError FileLength(FileHandle handle, std::int64_t& length_bytes) {
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("length", handle, entry); error != kOk) {
    return Fail(error);
  }
  if (entry->device) {
    length_bytes = 0;
    return Fail(kOk);
  }
  struct stat info {};
  if (fstat(entry->fd, &info) != 0) {
    return FailErrno();
  }
  length_bytes = info.st_size;
  return Fail(kOk);
}

DosError FileLengthByName(std::string_view dos_path, std::int64_t& length_bytes) {
  if (DosError fault = TakeInjectedFault("length")) {
    return Fail(fault);
  }
  HostPath target = ResolveExisting(dos_path);
  if (target.error != kOk) {
    return Fail(target.error);
  }
  if (target.device != DeviceKind::kNone) {
    length_bytes = 0;
    return Fail(kOk);
  }
  struct stat info {};
  if (stat(target.path.c_str(), &info) != 0) {
    return FailErrno();
  }
  if (S_ISDIR(info.st_mode)) {
    return Fail(kFileNotFound);
  }
  length_bytes = info.st_size;
  return Fail(kOk);
}

bool FileExists(std::string_view dos_path) {
  if (DosError fault = TakeInjectedFault("exists")) {
    return Fail(fault) == kOk;
  }
  HostPath target = ResolveExisting(dos_path);
  if (target.error != kOk) {
    return false;
  }
  struct stat info {};
  if (target.device != DeviceKind::kNone || stat(target.path.c_str(), &info) != 0 ||
      !S_ISREG(info.st_mode)) {
    Fail(kFileNotFound);
    return false;
  }
  Fail(kOk);
  return true;
}

DosError DeleteFile(std::string_view dos_path) {
  if (DosError fault = TakeInjectedFault("delete")) {
    return Fail(fault);
  }
  HostPath target = ResolveExisting(dos_path);
  if (target.error != kOk) {
    return Fail(target.error);
  }
  struct stat info {};
  if (target.device != DeviceKind::kNone ||
      (lstat(target.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
    return Fail(kAccessDenied);
  }
  if (unlink(target.path.c_str()) != 0) {
    return FailErrno();
  }
  return Fail(kOk);
}

void DeleteIgnoringError(std::string_view dos_path) {
  static_cast<void>(DeleteFile(dos_path));
}

DosError LinkFile(std::string_view existing_dos_path, std::string_view new_dos_path) {
  if (DosError fault = TakeInjectedFault("create")) {
    return Fail(fault);
  }
  HostPath existing = ResolveExisting(existing_dos_path);
  if (existing.error != kOk) {
    return Fail(existing.error);
  }
  HostPath link_path = ResolveForCreate(new_dos_path);
  if (link_path.error != kOk) {
    return Fail(link_path.error);
  }
  if (existing.device != DeviceKind::kNone || link_path.device != DeviceKind::kNone) {
    return Fail(kAccessDenied);
  }
  if (DriveOf(existing_dos_path) != DriveOf(new_dos_path)) {
    return Fail(kRenameAcrossDrives);
  }
  if (link(existing.path.c_str(), link_path.path.c_str()) != 0) {
    return FailErrno();
  }
  return Fail(kOk);
}

DosError RenameFile(std::string_view from_dos_path, std::string_view to_dos_path) {
  if (DosError fault = TakeInjectedFault("rename")) {
    return Fail(fault);
  }
  HostPath from = ResolveExisting(from_dos_path);
  if (from.error != kOk) {
    return Fail(from.error);
  }
  std::string new_name;
  HostPath to_dir = ResolveParent(to_dos_path, new_name);
  HostPath to = ResolveForCreate(to_dos_path);
  if (to.error != kOk) {
    return Fail(to.error);
  }
  if (from.device != DeviceKind::kNone || to.device != DeviceKind::kNone) {
    return Fail(kAccessDenied);
  }
  if (DriveOf(from_dos_path) != DriveOf(to_dos_path)) {
    return Fail(kRenameAcrossDrives);
  }
  // The same entry under another spelling: the rename changes the case of its name.
  if (to.path == from.path) {
    std::string respelled = to_dir.path == "/" ? "/" + new_name : to_dir.path + "/" + new_name;
    if (respelled != from.path && rename(from.path.c_str(), respelled.c_str()) != 0) {
      return FailErrno();
    }
    return Fail(kOk);
  }
  struct stat info {};
  if (lstat(to.path.c_str(), &info) == 0) {
    return Fail(kFileAlreadyExists);
  }
  // RENAME_NOREPLACE closes the gap between the test above and the rename where the file
  // system supports it.
  if (renameat2(AT_FDCWD, from.path.c_str(), AT_FDCWD, to.path.c_str(), RENAME_NOREPLACE) == 0) {
    return Fail(kOk);
  }
  if (errno != EINVAL) {
    return FailErrno();
  }
  if (rename(from.path.c_str(), to.path.c_str()) != 0) {
    return FailErrno();
  }
  return Fail(kOk);
}

DosError CopyModificationTime(std::string_view from_dos_path, std::string_view to_dos_path) {
  HostPath from = ResolveExisting(from_dos_path);
  HostPath to = ResolveExisting(to_dos_path);
  if (from.error != kOk || to.error != kOk) {
    return Fail(from.error != kOk ? from.error : to.error);
  }
  struct stat info {};
  if (stat(from.path.c_str(), &info) != 0) {
    return FailErrno();
  }
  const timespec times[2] = {info.st_atim, info.st_mtim};
  if (utimensat(AT_FDCWD, to.path.c_str(), times, 0) != 0) {
    return FailErrno();
  }
  return Fail(kOk);
}

DosError ReplaceFile(std::string_view work_dos_path, std::string_view target_dos_path,
                     std::string_view backup_dos_path, bool* backup_failed) {
  if (backup_failed != nullptr) {
    *backup_failed = false;
  }
  HostPath work = ResolveExisting(work_dos_path);
  if (work.error != kOk) {
    return Fail(work.error);
  }
  HostPath target = ResolveForCreate(target_dos_path);
  if (target.error != kOk) {
    return Fail(target.error);
  }
  if (work.device != DeviceKind::kNone || target.device != DeviceKind::kNone) {
    return Fail(kAccessDenied);
  }
  if (DriveOf(work_dos_path) != DriveOf(target_dos_path)) {
    return Fail(kRenameAcrossDrives);
  }
  if (work.path == target.path) {
    return Fail(kInvalidParameter);
  }
  struct stat old_target {};
  const bool target_exists = stat(target.path.c_str(), &old_target) == 0;
  if (!backup_dos_path.empty() && target_exists) {
    HostPath backup = ResolveForCreate(backup_dos_path);
    DosError error = backup.error;
    if (error == kOk && backup.device != DeviceKind::kNone) {
      error = kAccessDenied;
    }
    if (error == kOk && (backup.path == target.path || backup.path == work.path)) {
      error = kInvalidParameter;
    }
    if (error == kOk) {
      error = MakeBackup(target.path, old_target, backup.path);
    }
    if (error != kOk) {
      if (backup_failed != nullptr) {
        *backup_failed = true;
      }
      return Fail(error);
    }
  }
  if (DosError fault = TakeInjectedFault("rename")) {
    return Fail(fault);
  }
  if (target_exists) {
    KeepAccess(work.path, old_target);
  }
  if (rename(work.path.c_str(), target.path.c_str()) != 0) {
    return FailErrno();
  }
  return Fail(kOk);
}

DosError SetFileLength(FileHandle handle, std::int64_t length_bytes) {
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("setlength", handle, entry); error != kOk) {
    return Fail(error);
  }
  if (length_bytes < 0) {
    return Fail(kInvalidParameter);
  }
  if (ftruncate(entry->fd, length_bytes) != 0) {
    return FailErrno();
  }
  return Fail(kOk);
}

namespace {

// fsync of every descriptor of `fds` that is not -1, side by side in up to kMostSyncThreads
// threads; `sync_errno[i]` gets the errno of a failed one.
void SyncDescriptors(std::span<const int> fds, std::span<int> sync_errno) {
  const std::size_t threads = std::min<std::size_t>(kMostSyncThreads, fds.size());
  auto sync_share = [&](std::size_t share) {
    for (std::size_t i = share; i < fds.size(); i += threads) {
      if (fds[i] >= 0 && fsync(fds[i]) != 0) {
        sync_errno[i] = errno;
      }
    }
  };
  // The calling thread takes the first share itself (a single file needs no other thread); a
  // share that no thread can be had for is synced at once where it is handed out.
  RunShares(threads, sync_share);
}

// The descriptor of the directory that holds `dos_path`, opened for a sync; -1 with `error` set.
int OpenDirectoryOf(std::string_view dos_path, DosError& error) {
  std::string last_component;
  HostPath parent = ResolveParent(dos_path, last_component);
  if (parent.error != kOk) {
    error = parent.error;
    return -1;
  }
  const int fd = open(parent.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  error = fd < 0 ? ErrorFromErrno(errno) : kOk;
  return fd;
}

}  // namespace

DosError SyncTogether(std::span<const FileHandle> handles,
                      std::span<const std::string_view> directories_of,
                      std::span<DosError> errors) {
  // What to sync is found here, one after another; only the syncs themselves run apart.
  const std::size_t files = handles.size();
  std::vector<int> fds(files + directories_of.size(), -1);
  for (std::size_t i = 0; i < files; ++i) {
    OpenEntry* entry = nullptr;
    errors[i] = EnterHandleRoutine("sync", handles[i], entry);
    if (entry != nullptr && !entry->device) {  // set only when the handle is open
      fds[i] = entry->fd;
    }
  }
  for (std::size_t d = 0; d < directories_of.size(); ++d) {
    errors[files + d] = TakeInjectedFault("sync");
    if (errors[files + d] == kOk) {
      fds[files + d] = OpenDirectoryOf(directories_of[d], errors[files + d]);
    }
  }
  std::vector<int> sync_errno(fds.size(), 0);
  SyncDescriptors(fds, sync_errno);
  for (std::size_t i = files; i < fds.size(); ++i) {
    if (fds[i] >= 0) {
      close(fds[i]);  // a directory, only read
    }
  }
  DosError first = kOk;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (sync_errno[i] != 0) {
      errors[i] = ErrorFromErrno(sync_errno[i]);
    }
    if (first == kOk) {
      first = errors[i];
    }
  }
  return Fail(first);
}

DosError SyncFile(FileHandle handle) {
  DosError error = kOk;
  return SyncTogether({&handle, 1}, {}, {&error, 1});
}

DosError SyncDirectoryOf(std::string_view dos_path) {
  DosError error = kOk;
  return SyncTogether({}, {&dos_path, 1}, {&error, 1});
}

DosError StartWritingBack(FileHandle handle) {
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("sync", handle, entry); error != kOk) {
    return Fail(error);
  }
  if (!entry->device) {
    // Only a request: where it is refused, the sync that follows does all the work.
    static_cast<void>(sync_file_range(entry->fd, 0, 0, SYNC_FILE_RANGE_WRITE));
  }
  return Fail(kOk);
}

DosError IdentifyFile(FileHandle handle, FileIdentity& identity) {
  OpenEntry* entry = nullptr;
  if (DosError error = EnterHandleRoutine("identify", handle, entry); error != kOk) {
    return Fail(error);
  }
  struct stat info {};
  if (fstat(entry->fd, &info) != 0) {
    return FailErrno();
  }
  identity = FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                          static_cast<std::uint64_t>(info.st_ino)};
  return Fail(kOk);
}

DosError IdentifyPath(std::string_view dos_path, FileIdentity& identity) {
  if (DosError fault = TakeInjectedFault("identify")) {
    return Fail(fault);
  }
  HostPath target = ResolveExisting(dos_path);
  if (target.error != kOk) {
    return Fail(target.error);
  }
  struct stat info {};
  if (target.device != DeviceKind::kNone || stat(target.path.c_str(), &info) != 0) {
    return target.device != DeviceKind::kNone ? Fail(kAccessDenied) : FailErrno();
  }
  identity = FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                          static_cast<std::uint64_t>(info.st_ino)};
  return Fail(kOk);
}

bool HandleStillNamesFile(FileHandle handle, std::string_view dos_path) {
  FileIdentity held;
  FileIdentity named;
  return IdentifyFile(handle, held) == kOk && IdentifyPath(dos_path, named) == kOk && held == named;
}

DosError WriteArrayFile(std::string_view dos_path, const void* data, std::int64_t count,
                        int element_size) {
  std::int64_t total_bytes = 0;
  if (DosError error = ArrayBytes(count, element_size, total_bytes); error != kOk) {
    return Fail(error);
  }
  FileHandle handle = kNoHandle;
  if (DosError error = CreateFile(dos_path, handle); error != kOk) {
    return error;
  }
  const auto* bytes = static_cast<const char*>(data);
  DosError error = kOk;
  for (std::int64_t done = 0; done < total_bytes && error == kOk;) {
    auto piece = static_cast<std::size_t>(
        total_bytes - done < static_cast<std::int64_t>(kArrayPieceBytes) ? total_bytes - done
                                                                         : kArrayPieceBytes);
    error = WriteBytes(handle, bytes + done, piece);
    done += static_cast<std::int64_t>(piece);
  }
  return Fail(FirstError(error, CloseFile(handle)));
}

DosError ReadArrayFile(std::string_view dos_path, void* data, std::int64_t count,
                       int element_size) {
  std::int64_t total_bytes = 0;
  if (DosError error = ArrayBytes(count, element_size, total_bytes); error != kOk) {
    return Fail(error);
  }
  FileHandle handle = kNoHandle;
  if (DosError error = OpenFile(dos_path, handle, true); error != kOk) {
    return error;
  }
  auto* bytes = static_cast<char*>(data);
  DosError error = kOk;
  for (std::int64_t done = 0; done < total_bytes && error == kOk;) {
    auto piece = static_cast<std::size_t>(
        total_bytes - done < static_cast<std::int64_t>(kArrayPieceBytes) ? total_bytes - done
                                                                         : kArrayPieceBytes);
    error = ReadBytes(handle, bytes + done, piece);
    done += static_cast<std::int64_t>(piece);
  }
  return Fail(FirstError(error, CloseFile(handle)));
}

// Lends the descriptor without giving it up: the table still owns it, and CloseFile is what closes
// it. This takes no injected fault and leaves the last file error alone.
int HostDescriptor(FileHandle handle) {
  OpenEntry* entry = Lookup(handle);
  return entry == nullptr ? -1 : entry->fd;
}

}  // namespace brmk
