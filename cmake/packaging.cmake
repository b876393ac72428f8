# The Debian package: `cpack -G DEB` in a build folder writes
# sidecar_<version>_<arch>.deb, holding what `cmake --install` lays out,
# placed under /usr.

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
set(CPACK_PACKAGE_CONTACT "Sidecar developers <sidecar@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_PACKAGE_NAME "sidecar")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Four programs are fully static; dialnix keeps the C library dynamic for its
# host-name lookups, and dpkg-shlibdeps finds that dependency. Quillbox's
# static curses library still reads the terminal descriptions at run time:
# ncurses-base holds the common ones, ncurses-term the rest.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ncurses-base")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ncurses-term")

include(CPack)
