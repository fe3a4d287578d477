# `make package` (cpack) builds a Debian package of the installed files: both programs, the
# desktop entry, icon, MIME types, AppStream data, manual pages and bash completion.
include(GNUInstallDirs)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/moraveen)
install(FILES packaging/copyright DESTINATION ${doc_dir})
configure_file(packaging/changelog.Debian.in ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
                   COMMAND gzip -9n -c changelog.Debian > changelog.Debian.gz
                   DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
                   WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME moraveen)
set(CPACK_PACKAGE_VENDOR "The Moraveen developers")
set(CPACK_PACKAGE_CONTACT "Moraveen developers <moraveen@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert cross-stitch designs into machine-embroidery files")
set(CPACK_PACKAGE_DESCRIPTION
    "Moraveen opens counted cross-stitch designs made with Velloran
(*.xkv, *.xkvp), shows a coloured preview with the colours in use, and
converts the design into a machine-embroidery file: PES and PEC (Brother),
PCS (Pfaff), XXX (Singer) or DST. It comes as a window program and as the
command line moraveen-cli.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/COPYING)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://moraveen.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
