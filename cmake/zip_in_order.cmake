# Run by cpack once it has made the zip: makes it again with Info-ZIP's
# zip, so that two builds of one commit give the same bytes wherever they
# run. cpack takes the files in the order the file system lists them, keeps
# the builder's user and group ids, and a zip's times are local ones; here
# the entries go in name order, without ids or extra times (-X), every time
# SOURCE_DATE_EPOCH read in UTC. Without zip, cpack's own zip stays.
find_program(SIDECAR_ZIP zip)
find_program(SIDECAR_TOUCH touch)
if(NOT SIDECAR_ZIP OR NOT SIDECAR_TOUCH)
  message(STATUS "zip or touch is missing: the zip keeps cpack's order and ids")
  return()
endif()
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  cmake_path(GET zip STEM LAST_ONLY top)
  cmake_path(GET zip PARENT_PATH folder)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/${top}/*)
  list(APPEND entries ${top})
  list(SORT entries)
  execute_process(COMMAND ${SIDECAR_TOUCH} -h -d @$ENV{SOURCE_DATE_EPOCH} -- ${entries}
                  WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${zip})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${SIDECAR_ZIP} -q -X -D -9 ${zip} -- ${entries}
                  WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
