# The terminal backend (ncursesw) and its key decoding.
set(BRMK_CONSOLE_TERMINAL_SOURCES
  key_decoder.cpp
  terminal_keys.cpp
  terminal_style.cpp
  terminal_backend.cpp
)
