# Terminal backend tests: the key decoder and attribute mapping as tables, and the backend in a
# real terminal (tmux) through two small programs.
brmk_test(brmk_terminal_tests
  key_decoder_test.cpp
  terminal_keys_test.cpp
  terminal_style_test.cpp
  terminal_painter_test.cpp
)

# Shows the code of every key pressed (also a developer tool for checking a terminal).
add_executable(brmk_keycodes keycodes_main.cpp)
target_link_libraries(brmk_keycodes PRIVATE brmk_console)
brmk_warnings(brmk_keycodes)

add_executable(brmk_render_sample render_sample_main.cpp)
target_link_libraries(brmk_render_sample PRIVATE brmk_console)
brmk_warnings(brmk_render_sample)

brmk_test(brmk_terminal_tmux_tests terminal_tmux_test.cpp)
add_dependencies(brmk_terminal_tmux_tests brmk_keycodes brmk_render_sample)
target_compile_definitions(brmk_terminal_tmux_tests PRIVATE
  BRMK_KEYCODES_PATH="$<TARGET_FILE:brmk_keycodes>"
  BRMK_RENDER_SAMPLE_PATH="$<TARGET_FILE:brmk_render_sample>")

# The terminal played by the test on a pseudo-terminal.
brmk_test(brmk_terminal_pty_tests terminal_resize_test.cpp)
target_link_libraries(brmk_terminal_pty_tests PRIVATE util)
add_dependencies(brmk_terminal_pty_tests brmk_render_sample)
target_compile_definitions(brmk_terminal_pty_tests PRIVATE
  BRMK_RENDER_SAMPLE_PATH="$<TARGET_FILE:brmk_render_sample>")
