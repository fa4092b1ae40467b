# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, keepwire_<version>-1_<arch>.deb: `cpack -G DEB` in a
# build configured as scripts/package does it (Debian's build flags, prefix
# /usr). Its library dependencies come from the binary (dpkg-shlibdeps); the
# Debian files beside the installed ones are added by DebianDocs.cmake.

set(KEEPWIRE_MAINTAINER "The Keepwire developers <keepwire@developers.invalid>"
  CACHE STRING "Maintainer of the Debian package and its changelog entries")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keepwire)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KEEPWIRE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Modes as Debian wants them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keep an idle network link alive with pings")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Keepwire keeps a network link from being dropped for want of traffic. At
an interval you choose it sends one ICMP echo to a host: one fixed host, or
the next one from a list, in turn or at random.

It writes one status line per echo into its window and, if you like, into a
log file, plays a sound on success or failure, and lives in the system tray
with an icon that flashes green or red after each echo.]])
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library link shows: setcap for the post-install script, the Qt
# platform plugins the program cannot open a window without, and SDL, which
# it loads when the first cue plays. Wayland sessions want Qt's plugin for it,
# and Qt's own buttons and dialogues in German or French its translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcap2-bin, qt6-qpa-plugins, libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
set(CPACK_KEEPWIRE_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog)
set(CPACK_KEEPWIRE_COPYRIGHT ${CMAKE_CURRENT_LIST_DIR}/debian/copyright)
set(CPACK_KEEPWIRE_METAINFO ${PROJECT_SOURCE_DIR}/data/io.github.keepwire.keepwire.metainfo.xml)
set(CPACK_KEEPWIRE_LINTIAN_OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides)
set(CPACK_KEEPWIRE_STRIP ${CMAKE_STRIP})
set(CPACK_KEEPWIRE_MODULES ${CMAKE_INSTALL_LIBDIR}/keepwire/keepwire-update.so
  ${CMAKE_INSTALL_LIBDIR}/keepwire/keepwire-history.so)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianDocs.cmake)

include(CPack)
