# The console core: video memory and operations, keys, type-ahead and hand-over, the headless
# backend and the CP437 tables.
set(BRMK_CONSOLE_CORE_SOURCES
  video.cpp
  teletype.cpp
  keyboard.cpp
  session.cpp
  closing_message.cpp
  console_program.cpp
  hand_over.cpp
  outside.cpp
  cp437.cpp
  keys.cpp
  key_script.cpp
  screen_dump.cpp
  headless_backend.cpp
  off_screen_backend.cpp
)
