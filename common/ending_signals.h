#pragma once
// The signals that end a program from outside: SIGHUP (the terminal or the connection is gone),
// SIGTERM, SIGINT and SIGQUIT. Their handler first runs the cleanup that the console registers
// (it puts the terminal back), then removes the registered transient files (work files, sort run
// files), and ends the process by the same signal, so that its status is 128 + the signal.
//
// A piece of work that must not be cut in half (writing a user record) holds a
// DeferEndingSignals for its length: a signal that arrives meanwhile takes effect once the work
// is done.

#include <signal.h>

namespace brmk {

// Installs the handler for the four signals; later calls do nothing. A signal that was ignored
// when the program started (nohup, a background job of a shell without job control) stays
// ignored.
//
// SIGXFSZ is ignored from then on: a write beyond a file-size limit (ulimit -f) fails with its
// error number, which the writer handles (a work file abandoned, a record cut back), instead of
// ending the program between two writes with its files half done. Programs started later get
// its default back (common/process.h, the hand-over).
void InstallEndingSignalHandlers();

// The function the handler (and EndProcessNow) calls first; nullptr for none. It must be
// async-signal-safe, and it is called at most once.
using EndingCleanup = void (*)();
void SetEndingCleanup(EndingCleanup cleanup);

// Ends the process as an ending signal does, but with `exit_status`: the cleanup, the transient
// files removed, then _exit (no destructors, no atexit handlers, no stdio flush).
[[noreturn]] void EndProcessNow(int exit_status);

// The four signals wait while a guard lives; guards may nest.
class DeferEndingSignals {
 public:
  DeferEndingSignals();
  ~DeferEndingSignals();
  DeferEndingSignals(const DeferEndingSignals&) = delete;
  DeferEndingSignals& operator=(const DeferEndingSignals&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace brmk
