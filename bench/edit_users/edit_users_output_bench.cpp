// What the terminal receives while the Edit Users form is used: bytes per keystroke typed into
// a field and per PgDn to the next user, against a full redraw of the form. The form runs on
// a pseudo-terminal; its keys come from a script.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/bench_bbs.h"
#include "bench/pty_terminal.h"
#include "brmksm/bbs/sig_data.h"
#include "brmksm/edit_users/edit_users.h"
#include "brmksm/program/program_state.h"
#include "common/dos_path.h"
#include "common/srconfig.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/headless_backend.h"

namespace {

constexpr int kUsers = 50;
constexpr int kPgDns = 20;
constexpr const char* kTyped = "SPRINGFIELD, IL";

// Thrown when the key script has run out, to leave the form.
struct KeysDone {};

// Presents on the pseudo-terminal and takes its keys from a script (on the script's virtual
// clock). Before each key is handed out it notes how many bytes the terminal has received.
class ScriptedTerminal : public brmk::ConsoleBackend {
 public:
  ScriptedTerminal(brmk::bench::PtyTerminal& pty, std::unique_ptr<brmk::ConsoleBackend> terminal,
                   const std::string& script)
      : pty_(pty),
        terminal_(std::move(terminal)),
        keys_(std::make_unique<brmk::HeadlessBackend>(brmk::ParseKeyScript(script))) {
    keys_->SetOnExhausted([] { throw KeysDone{}; });
  }

  void Present(const brmk::VideoMemory& video, const brmk::CursorState& cursor) override {
    terminal_->Present(video, cursor);
    keys_->Present(video, cursor);
  }
  int PollKey() override {
    const int key = keys_->PollKey();
    if (key != 0) {
      marks_.push_back(pty_.SettledBytes());
    }
    return key;
  }
  void WaitForInput(int max_ticks) override { keys_->WaitForInput(max_ticks); }
  void Tone(int frequency_hz, int duration_ticks) override {
    keys_->Tone(frequency_hz, duration_ticks);
  }
  int DisplayKind() override { return 7; }
  void Leave() override { terminal_->Leave(); }
  void Return() override { terminal_->Return(); }
  void Shutdown() override { terminal_->Shutdown(); }

  // The bytes received up to each key.
  const std::vector<std::int64_t>& marks() const { return marks_; }

 private:
  brmk::bench::PtyTerminal& pty_;
  std::unique_ptr<brmk::ConsoleBackend> terminal_;
  std::unique_ptr<brmk::HeadlessBackend> keys_;
  std::vector<std::int64_t> marks_;
};

bool LoadProgram() {
  brmk::brmksm::ProgramState& state = brmk::brmksm::Program();
  if (brmk::ReadMaintenanceConfig("C:\\BBS\\NODE1\\SRCONFIG", state.config).status !=
          brmk::SrconfigStatus::kOk ||
      brmk::ChangeDosDirectory("C:\\BBS") != 0) {
    return false;
  }
  state.attributes = brmk::brmksm::EditingAttributes(false);
  if (brmk::brmksm::LoadSigData().next != brmk::Next::kMainMenu) {
    return false;
  }
  state.current_record = 1;
  return true;
}

void Report(const char* what, const std::vector<std::int64_t>& bytes) {
  if (bytes.empty()) {
    return;
  }
  const std::int64_t total = std::accumulate(bytes.begin(), bytes.end(), std::int64_t{0});
  std::printf("  %-28s %8.1f bytes (min %lld, max %lld, %zu samples)\n", what,
              static_cast<double>(total) / static_cast<double>(bytes.size()),
              static_cast<long long>(*std::min_element(bytes.begin(), bytes.end())),
              static_cast<long long>(*std::max_element(bytes.begin(), bytes.end())), bytes.size());
}

}  // namespace

int main() {
  const brmk::bench::BenchBbs bbs(kUsers);
  if (!bbs.ok() || !LoadProgram()) {
    std::fprintf(stderr, "the demo files could not be loaded\n");
    return 1;
  }
  brmk::bench::PtyTerminal pty;
  std::unique_ptr<brmk::ConsoleBackend> terminal = pty.MakeBackend();
  if (terminal == nullptr) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }

  // The city field, cleared, the typing, then PgDn after PgDn.
  // A tick between keys, as a person types: each key is shown before the next one comes
  // (keys that arrive within one tick are shown together).
  std::string script = "{Down}{wait 1}{A-c}{wait 1}";
  for (const char typed : std::string(kTyped)) {
    script += typed == ' ' ? std::string("{Space}") : std::string(1, typed);
    script += "{wait 1}";
  }
  script += "{Enter}{wait 1}";
  for (int i = 0; i < kPgDns; ++i) {
    script += "{PgDn}{wait 1}";
  }
  script += "{Esc}";
  auto backend = std::make_unique<ScriptedTerminal>(pty, std::move(terminal), script);
  ScriptedTerminal& scripted = *backend;
  brmk::SetConsoleBackend(std::move(backend));
  brmk::ResetConsole();
  try {
    brmk::brmksm::RunUserForm();
  } catch (const KeysDone&) {
  }
  // A full redraw of the form as it stands: the terminal draws every cell after Return.
  const std::int64_t before_redraw = pty.SettledBytes();
  scripted.Leave();
  scripted.Return();
  brmk::Present();
  const std::int64_t full_redraw = pty.SettledBytes() - before_redraw;

  // marks[k] is the count when key k is handed out: key k cost marks[k + 1] - marks[k].
  const std::vector<std::int64_t>& marks = scripted.marks();
  const std::size_t typed = std::string(kTyped).size();
  const std::size_t first_typed = 2;  // after {Down} and Alt+C
  std::vector<std::int64_t> per_keystroke;
  for (std::size_t k = first_typed; k + 1 < marks.size() && k < first_typed + typed; ++k) {
    per_keystroke.push_back(marks[k + 1] - marks[k]);
  }
  std::vector<std::int64_t> per_pgdn;
  const std::size_t first_pgdn = first_typed + typed + 1;
  for (std::size_t k = first_pgdn; k + 1 < marks.size() && k < first_pgdn + kPgDns; ++k) {
    per_pgdn.push_back(marks[k + 1] - marks[k]);
  }
  scripted.Shutdown();

  std::printf("Edit Users terminal output (xterm-256color, 80x25)\n");
  std::printf("  %-28s %8lld bytes\n",
              "full redraw of the form:", static_cast<long long>(full_redraw));
  Report("typing into a field:", per_keystroke);
  Report("PgDn to the next user:", per_pgdn);
  return 0;
}
