/*
 * Turns argc and argv into either an immediate answer or one call of the program's body.
 * RunProgram asks AnswerInformationOption first; only when that gives nothing does it install the
 * signal handlers and join the arguments into the tail.
 */
#include "common/program_start.h"

#include <cstdio>

#include "common/ending_signals.h"

namespace brmk {

std::string_view ProgramVersion() {
  return BRMK_VERSION;
}

std::string CommandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      tail += ' ';
    }
    tail += argv[i];
  }
  return tail;
}

std::string_view WithoutLeadingBlanks(std::string_view tail) {
  const std::size_t first = tail.find_first_not_of(" \t");
  // A tail of blanks alone gives npos, which substr would answer with an exception.
  return first == std::string_view::npos ? std::string_view() : tail.substr(first);
}

std::optional<int> AnswerInformationOption(int argc, const char* const* argv,
                                           const ProgramIdentity& identity) {
  if (argc < 2) {
    return std::nullopt;
  }
  const std::string_view option = argv[1];
  std::string text;
  if (option == "--help") {
    text = identity.usage;
  } else if (option == "--version") {
    text = std::string(identity.name) + " " + std::string(ProgramVersion()) + "\n";
  } else {
    return std::nullopt;
  }
  // The flush brings out a write error that buffering would otherwise hide from the exit status.
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  return written ? 0 : 1;
}

int RunProgram(int argc, const char* const* argv, const ProgramIdentity& identity,
               ProgramBody body) {
  if (const std::optional<int> answered = AnswerInformationOption(argc, argv, identity)) {
    return *answered;
  }
  // Ctrl-C, a hang-up or a kill ends it without leaving work files behind.
  InstallEndingSignalHandlers();
  // The tail is a temporary that lives until body returns, so body must not keep the view.
  return body(CommandTail(argc, argv));
}

}  // namespace brmk
