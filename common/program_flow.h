#pragma once
// How an operation of a program with a main menu leaves: back to the main menu, through the
// program's exit sequence, or at once (after a message that ends the program, a hand-over to
// another program, or a key that stops a batch).

namespace brmk {

enum class Next { kMainMenu, kExit, kEnd };

struct Flow {
  Next next = Next::kMainMenu;
  int exit_status = 0;  // the process status when the program ends
};

inline constexpr Flow kBackToMenu{};
inline constexpr Flow kExitProgram{Next::kExit, 0};

}  // namespace brmk
