#pragma once
// How an operation leaves: back to the main menu, through the exit sequence, or at once (after
// a message that ends the program, or a key pressed during the batch sort).

namespace brmk::bkfiler {

enum class Next { kMainMenu, kExit, kEnd };

struct Flow {
  Next next = Next::kMainMenu;
  int exit_status = 0;  // the process status when the program ends
};

inline constexpr Flow kBackToMenu{};
inline constexpr Flow kExitProgram{Next::kExit, 0};

}  // namespace brmk::bkfiler
