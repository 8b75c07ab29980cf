// Test-only fault injection: a short list of routines that are to fail with a chosen number.

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"

namespace brmk {

namespace {

struct Fault {
  std::string routine;
  int error = 0;
  int skip = 0;   // successful calls still to let through
  int times = 0;  // failures still to give; 0 = no end
};

// The faults, reached under their lock: an operation may run file routines on more than one
// thread, and each call counts.
std::mutex faults_lock;
std::vector<Fault> faults;
// Once set, BRMK_FAULT is not looked at again, so later changes to the variable have no effect.
bool environment_read = false;

// Holds at most one entry per routine name: a repeat overwrites the old entry in place, restarting
// its counts and keeping its position in the search order.
void AddFault(std::string_view routine, int error, int skip, int times) {
  for (Fault& fault : faults) {
    if (fault.routine == routine) {
      fault = Fault{std::string(routine), error, skip, times};
      return;
    }
  }
  faults.push_back(Fault{std::string(routine), error, skip, times});
}

// BRMK_FAULT="routine:error[:skip[:times]]", several joined by ","; malformed entries are
// ignored.
// Pre: faults_lock is held.
void ReadEnvironmentOnce() {
  if (environment_read) {
    return;
  }
  environment_read = true;
  const char* setting = std::getenv("BRMK_FAULT");
  if (setting == nullptr) {
    return;
  }
  std::string_view rest(setting);
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view entry = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    std::vector<std::string_view> fields;
    while (true) {
      std::size_t colon = entry.find(':');
      fields.push_back(entry.substr(0, colon));
      if (colon == std::string_view::npos) {
        break;
      }
      entry = entry.substr(colon + 1);
    }
    if (fields.size() < 2 || fields.size() > 4 || fields[0].empty()) {
      continue;
    }
    int error = IntegerValue(fields[1]);
    if (error <= 0) {
      continue;
    }
    int skip = fields.size() > 2 ? IntegerValue(fields[2]) : 0;
    int times = fields.size() > 3 ? IntegerValue(fields[3]) : 0;
    AddFault(fields[0], error, skip < 0 ? 0 : skip, times < 0 ? 0 : times);
  }
}

}  // namespace

void InjectFault(std::string_view routine, int error, int skip, int times) {
  const std::lock_guard<std::mutex> lock(faults_lock);
  ReadEnvironmentOnce();
  AddFault(routine, error, skip < 0 ? 0 : skip, times < 0 ? 0 : times);
}

void ClearFaults() {
  const std::lock_guard<std::mutex> lock(faults_lock);
  environment_read = true;
  faults.clear();
}

bool FaultsPending() {
  const std::lock_guard<std::mutex> lock(faults_lock);
  ReadEnvironmentOnce();
  return !faults.empty();
}

DosError TakeInjectedFault(std::string_view routine) {
  const std::lock_guard<std::mutex> lock(faults_lock);
  ReadEnvironmentOnce();
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    if (it->routine != routine && it->routine != "any") {
      continue;
    }
    if (it->skip > 0) {
      --it->skip;
      return kOk;
    }
    auto error = static_cast<DosError>(it->error);
    if (it->times > 0 && --it->times == 0) {
      faults.erase(it);
    }
    return error;
  }
  return kOk;
}

}  // namespace brmk
