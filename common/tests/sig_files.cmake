# The readers of the SIG list, SIG, security and conference name files.
common_test(common_sig_files_test sig_files_test.cpp)
