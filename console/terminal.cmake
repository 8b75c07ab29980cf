# The terminal backend (terminfo output, raw key input) and its key decoding.
set(BRMK_CONSOLE_TERMINAL_SOURCES
  key_decoder.cpp
  terminal_keys.cpp
  terminal_style.cpp
  terminal_painter.cpp
  terminal_backend.cpp
)
