# Test support shared by every module: temporary directories, screen dumps and the headless
# driver.
set(BRMK_TEST_SUPPORT_CORE_SOURCES
  temp_dir.cpp
  screen_dump.cpp
  headless_driver.cpp
)
