# The tmux terminal driver.
set(BRMK_TEST_SUPPORT_TERMINAL_SOURCES tmux_driver.cpp)
