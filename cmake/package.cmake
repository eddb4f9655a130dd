# SPDX-License-Identifier: MIT
# `cpack -G DEB` in a build tree makes shotmount_<version>_<arch>.deb from the install rules.
# The Debian changelog and copyright go into share/doc with the rest of the installed tree.
include(${CMAKE_CURRENT_LIST_DIR}/gzipped.cmake)

set(debian_sources ${PROJECT_SOURCE_DIR}/packaging/debian)
# The package version is the project's; the changelog's newest entry must name the same one, or
# the package would describe another release than the one it holds.
file(STRINGS ${debian_sources}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^shotmount \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog starts with '${changelog_head}'; "
                      "its newest entry must be for version ${PROJECT_VERSION}")
endif()
shotmount_gzipped(shotmount_changelog ${debian_sources}/changelog changelog)
install(FILES ${shotmount_changelog_gz} ${debian_sources}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/shotmount)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shotmount)
set(CPACK_PACKAGE_VENDOR Pavilo)
set(CPACK_PACKAGE_CONTACT "Pavilo <shotmount@pavilo.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "frame app screenshots in device bezels")
set(CPACK_PACKAGE_DESCRIPTION "Shotmount places an app screenshot inside a device bezel, a picture of a
phone, tablet, computer or watch whose screen is a transparent window, and
writes a PNG: at the bezel's own size with a transparent surround, or on an
App Store Connect canvas with a transparent, solid or gradient background.

It keeps a library of bezels (the screen area is found automatically; model,
colour, orientation and variant are read from the file names) and has two
faces: a window with a live preview, and a headless command line for scripts
and continuous integration. The user interface is in Japanese.")
# The libraries the program links are found by dpkg-shlibdeps; the rest is loaded at run time as
# Qt plugins or data: the X11 and Wayland platform plugins, JPEG and other image formats, SVG
# icons, the Japanese fonts and Qt's own Japanese translations.
set(SHOTMOUNT_RUNTIME_PACKAGES
    qt6-qpa-plugins qt6-wayland qt6-image-formats-plugins libqt6svg6 fonts-noto-cjk qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
list(JOIN SHOTMOUNT_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
