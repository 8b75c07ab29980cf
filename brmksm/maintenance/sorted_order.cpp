#include "brmksm/maintenance/sorted_order.h"

#include "common/files.h"

namespace brmk::brmksm {

OperationEnd SortedRecordOrder(const std::string& input_dos_path, const std::string& index_dos_path,
                               const SortKey& key, std::int16_t record_length, std::int64_t count,
                               std::vector<std::int32_t>& order) {
  order.clear();
  std::int32_t first = 0;
  std::int32_t last = 0;
  const int code = FileSort(input_dos_path, index_dos_path, first, last, {&key, 1}, record_length);
  if (code != 0) {
    return FailedOn(static_cast<DosError>(code), input_dos_path);
  }
  if (last - first + 1 != count) {
    DeleteIgnoringError(index_dos_path);
    return FailedOn(kInputPastEnd, input_dos_path);  // the file changed under the sort
  }
  order.assign(static_cast<std::size_t>(count), 0);
  const DosError error = ReadArrayFile(index_dos_path, order.data(), count, kElementInt32);
  DeleteIgnoringError(index_dos_path);
  if (error != kOk) {
    return FailedOn(error, index_dos_path);
  }
  std::vector<bool> seen(static_cast<std::size_t>(count), false);
  for (std::int32_t number : order) {
    if (number < 1 || number > count || seen[static_cast<std::size_t>(number - 1)]) {
      return FailedOn(kInvalidParameter, index_dos_path);
    }
    seen[static_cast<std::size_t>(number - 1)] = true;
  }
  return {};
}

}  // namespace brmk::brmksm
