# The Windows zip: `cpack --preset windows` in the Windows build writes
# sidecar-<version>-windows-x64.zip, one folder holding the programs, the
# help file Quillbox finds beside itself, the licence and README.TXT.

# Text files in the zip end their lines in CR LF, as Notepad and DOS
# editors expect; written at configure time from the sources.
function(sidecar_crlf_file source dest)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${dest} "${text}")
endfunction()
set(crlf ${PROJECT_BINARY_DIR}/crlf)
sidecar_crlf_file(${PROJECT_SOURCE_DIR}/LICENSE ${crlf}/LICENSE.TXT)
sidecar_crlf_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.TXT ${crlf}/README.TXT)
install(FILES ${crlf}/LICENSE.TXT ${crlf}/README.TXT DESTINATION .)

set(CPACK_PACKAGE_NAME "sidecar")
set(CPACK_PACKAGE_VENDOR "Sidecar")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "FidoNet sysop utilities for the InterMail mailer and its BBS or tosser")
set(CPACK_GENERATOR "ZIP")
set(CPACK_PACKAGE_FILE_NAME "sidecar-${PROJECT_VERSION}-windows-x64")
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")

# Two zips of one commit are the same bytes, as the Debian package is.
find_package(Git QUIET)
string(TIMESTAMP SIDECAR_CONFIGURE_TIME "%s" UTC)
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake.in
               ${PROJECT_BINARY_DIR}/cpack_project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_project.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/zip_in_order.cmake)

include(CPack)
