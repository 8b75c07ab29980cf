// Creates the file named by its argument, writes two bytes one at a time and closes it; the
// exit status is the first error number (0 when all went well).

#include "common/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    return 100;
  }
  brmk::FileHandle handle = brmk::kNoHandle;
  int error = brmk::CreateFile(argv[1], handle);
  if (error != 0) {
    return error;
  }
  error = brmk::WriteBytes(handle, "a", 1);
  if (error == 0) {
    error = brmk::WriteBytes(handle, "b", 1);
  }
  int close_error = brmk::CloseFile(handle);
  return error != 0 ? error : close_error;
}
