# Installation where Debian puts a tool's parts, and the .deb made from it:
#   scripts/deb.sh     (a release build with Debian's flags, then build/deb/korvant_<version>_<arch>.deb)
include(GNUInstallDirs)

# The manual pages carry the version; Debian wants them compressed.
set(KORVANT_MAN_PAGES korvant korvant-pack)
set(KORVANT_MAN_OUTPUTS)
foreach(page ${KORVANT_MAN_PAGES})
  set(VERSION ${PROJECT_VERSION})
  configure_file(man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
                     COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/man/${page}.1
                     DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.1
                     COMMENT "Compressing ${page}.1")
  list(APPEND KORVANT_MAN_OUTPUTS ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()
# The changelog of a Debian package, compressed likewise.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                   COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
                   COMMENT "Compressing the changelog")
add_custom_target(korvant_docs ALL DEPENDS ${KORVANT_MAN_OUTPUTS} ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(TARGETS korvant korvant-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KORVANT_MAN_OUTPUTS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/korvant-pack.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME korvant-pack)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The demo product's sources, as an example of a manifest and what it packs.
install(DIRECTORY examples/demo examples/demo-en DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples PATTERN .gitattributes EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvant)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "korvant developers <korvant@example.org>" CACHE STRING
    "Maintainer of the .deb: name and e-mail address")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode product installer and its package builder")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "korvant installs a product from a compressed package, one file or several\n"
    "diskette volumes, in a terminal: the user chooses in dialogs what goes where,\n"
    "and it unpacks the product with progress bars, checks, configuration changes\n"
    "and a final program run. Its texts are Czech and can be reworded through a\n"
    "message catalogue; a scenario file can drive an unattended installation.\n"
    "\n"
    "korvant-pack builds such packages from a TOML manifest, writes a checksum\n"
    "file in sha256sum's format beside them and signs it in minisign's format,\n"
    "and lists, verifies and extracts packages.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies on the runtime libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# `cpack` packs what is built; the script above builds only the programs, not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
