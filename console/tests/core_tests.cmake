# Tests of the console core, the headless backend and the screen-image tool.
brmk_add_images(test)

# Small programs for the hand-over tests: one leaves keys in the type-ahead queue, the other is
# started by them and reports what it received.
add_executable(hand_over_source hand_over_source.cpp)
target_link_libraries(hand_over_source PRIVATE brmk_console)
brmk_warnings(hand_over_source)
# A short name, so that it and Enter leave room in the 15 keystrokes of the queue.
add_executable(hoprobe hand_over_probe.cpp)
target_link_libraries(hoprobe PRIVATE brmk_console)
brmk_warnings(hoprobe)

brmk_test(console_core_tests
  video_tests.cpp
  teletype_tests.cpp
  keyboard_tests.cpp
  headless_tests.cpp
  cp437_tests.cpp
  image_tests.cpp
  hand_over_tests.cpp
)
target_link_libraries(console_core_tests PRIVATE brmk_console brmk_image_tool brmk_test_images)
target_compile_definitions(console_core_tests PRIVATE
  BRMK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  HAND_OVER_SOURCE="$<TARGET_FILE:hand_over_source>"
  HAND_OVER_PROBE="$<TARGET_FILE:hoprobe>")
add_dependencies(console_core_tests hand_over_source hoprobe)
