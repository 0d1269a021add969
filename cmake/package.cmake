# The Debian package (make package): what cmake --install puts under /usr,
# stripped, with the dependencies dpkg-shlibdeps finds in the binary. The
# spooler library is loaded only when printing starts, so it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME matgame)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "matgame maintainers <matgame@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PDF report is set in this font (cairo finds it through fontconfig);
# cairo and fontconfig are loaded when a report is made, so dpkg-shlibdeps
# does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcairo2, libfontconfig1")
# Printing needs the spooler's library; ncurses-term describes terminals
# beyond the common ones of ncurses-base.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2, ncurses-term")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, xterm")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "teaching program for two-person zero-sum matrix games
A text-mode program on an 80x25 screen for the laboratory work on matrix
games: enter a payoff matrix or compute it by a formula, remove dominated
rows and columns, solve the game by the 2x2 formulas, by fictitious play, by
the simplex method with its whole protocol and, for 2 x n and m x 2 games,
by the graphical method with its picture, check a solution exactly in
rational numbers, view and print the results
and make the title page of the report. Every step leaves a text file in
code page 866 in the working folder.
.
Учебная программа по матричным играм двух лиц с нулевой суммой для
лабораторной работы: ввод платежной матрицы или ее расчет по формуле,
сокращение доминируемых строк и столбцов, решение аналитическим,
итеративным, симплекс-методом с протоколом и графическим методом для игр
2 x n и m x 2, точная проверка решения, просмотр и печать результатов,
титульный лист отчета.")
# What Debian's policy asks of every package: the copyright file (the
# project's licence) and the changelog, gzipped like the manual page.
set(MATGAME_DOC ${PROJECT_BINARY_DIR}/share/doc/matgame)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package/changelog.in
               ${MATGAME_DOC}/changelog @ONLY)
add_custom_command(OUTPUT ${MATGAME_DOC}/changelog.gz
                   COMMAND ${MATGAME_GZIP} -9nkf changelog
                   WORKING_DIRECTORY ${MATGAME_DOC}
                   DEPENDS ${MATGAME_DOC}/changelog
                   VERBATIM)
add_custom_target(matgame_changelog ALL DEPENDS ${MATGAME_DOC}/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/package/copyright
              ${MATGAME_DOC}/changelog.gz
        DESTINATION share/doc/matgame)
# The package test packages the test build as it stands, while other tests
# run: its install step must not build the tree first.
if(MATGAME_TESTS)
  set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
endif()
include(CPack)
