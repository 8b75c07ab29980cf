# What `cmake --install` puts where: the programs in bin, their data files in share/brmk, and a
# manual page for each in share/man/man1.
include(GNUInstallDirs)

# Where the shipped data files are installed, and the same directory as the programs find it at
# run time: relative to the directory of the executable, so that any prefix works.
set(BRMK_DATA_DIR ${CMAKE_INSTALL_DATADIR}/brmk)
file(RELATIVE_PATH BRMK_DATA_DIR_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${BRMK_DATA_DIR})

# brmk_install_program(<program>): installs the executable and its manual page <program>.1,
# which lies beside the program's CMakeLists.txt.
function(brmk_install_program program)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
