#include "common/ending_signals.h"

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <atomic>

#include "common/transient_files.h"

namespace brmk {

namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

std::atomic<EndingCleanup> registered_cleanup{nullptr};
std::atomic<bool> handlers_installed{false};
std::atomic<bool> cleaned_up{false};

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : kEndingSignals) {
    sigaddset(&set, signal_number);
  }
  return set;
}

// Async-signal-safe; runs once however the process ends.
void CleanUpOnce() {
  if (cleaned_up.exchange(true)) {
    return;
  }
  if (const EndingCleanup cleanup = registered_cleanup.load()) {
    cleanup();
  }
  RemoveTransientFilesNow();
}

void OnEndingSignal(int signal_number) {
  CleanUpOnce();
  if (signal_number == SIGQUIT) {
    // Its default action writes a core file, which would hold user records and passwords.
    const rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  // Ends the process by the same signal: its default action, no longer blocked.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  raise(signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  _exit(128 + signal_number);  // not reached: the signal ends the process when unblocked
}

}  // namespace

void InstallEndingSignalHandlers() {
  if (handlers_installed.exchange(true)) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  // One ending at a time: the others wait while the handler runs.
  action.sa_mask = EndingSignalSet();
  action.sa_flags = SA_RESTART;
  for (const int signal_number : kEndingSignals) {
    struct sigaction previous {};
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) {
      sigaction(signal_number, &action, nullptr);
    }
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void SetEndingCleanup(EndingCleanup cleanup) {
  registered_cleanup.store(cleanup);
}

void EndProcessNow(int exit_status) {
  const sigset_t ending = EndingSignalSet();
  sigprocmask(SIG_BLOCK, &ending, nullptr);
  CleanUpOnce();
  _exit(exit_status);
}

DeferEndingSignals::DeferEndingSignals() {
  const sigset_t ending = EndingSignalSet();
  sigprocmask(SIG_BLOCK, &ending, &previous_);
}

DeferEndingSignals::~DeferEndingSignals() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace brmk
