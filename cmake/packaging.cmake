# The Debian package: `cpack -G DEB` in a build folder writes
# sidecar_<version>_<arch>.deb, holding what `cmake --install` lays out,
# placed under /usr. The `portable` preset's build gives the tarball of
# static programs instead (`cpack --preset portable`).

set(CPACK_PACKAGE_NAME "sidecar")
set(CPACK_PACKAGE_VENDOR "Sidecar")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "FidoNet sysop utilities for the InterMail mailer and its BBS or tosser")
set(CPACK_PACKAGE_DESCRIPTION
    "Five text-mode programs that work byte for byte on the DOS-era files of an\n\
InterMail mail system, from a shell or a batch script beside it:\n\
quillbox turns BBS and tosser message areas into the mailer's folders,\n\
scrivane exports the mailer's configuration as text, callmark records the\n\
last caller, grabwise tests a file request and dialnix sends a command to\n\
a modem.")
set(CPACK_PACKAGE_CONTACT "${SIDECAR_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
# The tarball unpacks to one folder holding bin/ and share/, to be used
# where it lies; the package places the same under /usr.
if(SIDECAR_STATIC)
  set(CPACK_GENERATOR "TGZ")
  set(CPACK_PACKAGE_FILE_NAME "sidecar-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}-static")
else()
  set(CPACK_GENERATOR "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
endif()
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")

set(CPACK_DEBIAN_PACKAGE_NAME "sidecar")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Every dependency comes from dpkg-shlibdeps: the C library and, for
# Quillbox, ncursesw and tinfo, all Debian's own shared libraries.
# ncurses-term holds the terminal descriptions beyond the common ones.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ncurses-term")
# Callmark's units: systemd reloads them on install and removal, a removal
# stops the running watches, a purge removes the links that enabled them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/packaging/debian/postinst"
    "${PROJECT_SOURCE_DIR}/packaging/debian/prerm"
    "${PROJECT_SOURCE_DIR}/packaging/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Two packages of one commit are the same bytes: every time stamp in them
# is SOURCE_DATE_EPOCH, by default the time of the last commit, found when
# cpack runs (cmake/cpack_project.cmake.in).
find_package(Git QUIET)
string(TIMESTAMP SIDECAR_CONFIGURE_TIME "%s" UTC)
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake.in
               ${PROJECT_BINARY_DIR}/cpack_project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_project.cmake)

include(CPack)
