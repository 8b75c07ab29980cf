// brmk_render_sample: a fixed pattern of CP437 glyphs and attributes drawn straight through the
// terminal backend, for the terminal tests. "c" changes one cell, "s" hands the terminal to a
// shell command that waits for Enter, Ctrl+Y ends.

#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/terminal_backend.h"

namespace {

void Put(brmk::VideoMemory& video, int row, int column, std::string_view cp437, int attribute) {
  for (const char character : cp437) {
    const int offset = (row - 1) * 160 + (column - 1) * 2;
    video[offset] = static_cast<std::uint8_t>(character);
    video[offset + 1] = static_cast<std::uint8_t>(attribute);
    ++column;
  }
}

// Runs a command that prints a line and waits for Enter, with the terminal handed over.
void RunOutside(brmk::ConsoleBackend& backend) {
  backend.Leave();
  char shell[] = "/bin/sh";
  char option[] = "-c";
  char command[] = "echo outside program; read line";
  char* argv[] = {shell, option, command, nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, shell, nullptr, nullptr, argv, environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
  }
  backend.Return();
}

}  // namespace

int main() {
  std::unique_ptr<brmk::ConsoleBackend> backend = brmk::MakeTerminalBackend();
  brmk::VideoMemory video;
  for (int offset = 0; offset < brmk::kVideoBytes; offset += 2) {
    video[offset] = ' ';
    video[offset + 1] = 0x07;
  }
  Put(video, 1, 1, "Render sample", 0x1F);
  Put(video, 3, 1, "\xC9\xCD\xBB", 0x4E);  // double box corner, line, corner
  Put(video, 4, 1, "\xBA \xBA", 0x4E);
  Put(video, 5, 1, "\xC8\xCD\xBC", 0x4E);
  Put(video, 7, 1, "\x01\x02\xDB\xB0\xB1\xB2\x03\x7F\xE1", 0x0F);
  for (int colour = 0; colour < 16; ++colour) {
    Put(video, 9, colour + 1, "X", colour);
  }
  for (int colour = 0; colour < 8; ++colour) {
    Put(video, 10, colour + 1, "B", colour << 4 | 0x0F);
  }
  Put(video, 11, 1, "Blink", 0x9E);
  Put(video, 25, 80, "*", 0x70);
  brmk::CursorState cursor;
  cursor.row = 12;
  cursor.column = 5;

  backend->Present(video, cursor);
  for (;;) {
    backend->WaitForInput(18);
    const int code = backend->PollKey();
    if (code == brmk::key::kCtrlY) {
      break;
    }
    if (code == 'c') {
      Put(video, 12, 1, "\xFE", 0x0A);
      backend->Present(video, cursor);
    }
    if (code == 's') {
      RunOutside(*backend);
    }
  }
  backend->Shutdown();
  return 0;
}
