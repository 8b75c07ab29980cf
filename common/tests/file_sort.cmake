# The file sort engine: slot layout, in-memory sorts, FileSort on real files.
brmk_test(file_sort_test file_sort_test.cpp)
target_link_libraries(file_sort_test PRIVATE brmk_common)
