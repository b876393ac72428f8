# The programs of a package build take Debian's build flags, as Debian's
# own packages do: dpkg-buildflags gives the hardening (fortify, stack
# protector, relro, bind-now) and the prefix map that keeps the source
# folder's name out of the programs. The build type still chooses the
# optimisation and the debug information, so its -g -O2 are left out.
# The sanitizer, fuzz and static builds keep flags of their own, and an
# unoptimised build (Debug, coverage) cannot fortify.
# DEB_BUILD_MAINT_OPTIONS and the other DEB_* variables of dpkg-buildflags
# still change the flags from the environment.
option(SIDECAR_BUILDFLAGS "Build with the flags dpkg-buildflags gives, where it is installed" ON)
find_program(SIDECAR_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT SIDECAR_BUILDFLAGS OR NOT SIDECAR_DPKG_BUILDFLAGS OR SIDECAR_SANITIZE OR SIDECAR_FUZZ OR SIDECAR_STATIC
   OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()

# Every hardening feature. Bind-now resolves every symbol at start: 13%
# more instructions in a Callmark run, but no start-up time that can be
# measured (under 1%), so it stays.
set(maint_options "hardening=+all")
if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
  set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}"
            "DEB_CXXFLAGS_MAINT_STRIP=-g -O2" ${SIDECAR_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(SIDECAR_DEB_${kind} "${flags}")
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${SIDECAR_DEB_CPPFLAGS} ${SIDECAR_DEB_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${SIDECAR_DEB_LDFLAGS}")
message(STATUS "dpkg-buildflags: ${SIDECAR_DEB_CPPFLAGS} ${SIDECAR_DEB_CXXFLAGS} ${SIDECAR_DEB_LDFLAGS}")
