# Writes the sources that the library and the support library build in from
# the shipped Hindu tables and requires the same bytes as the committed ones.
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(
  COMMAND ${GENERATOR} --from ${SHIPPED} --library-source ${OUTPUT}/hindu_tables.inc
          --support-source ${OUTPUT}/hindu_festivals.inc
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tessaly-hindu-tables --from failed: ${status}")
endif()
foreach(pair "hindu_tables.inc;${LIBRARY_SOURCE}" "hindu_festivals.inc;${SUPPORT_SOURCE}")
  list(GET pair 0 written)
  list(GET pair 1 committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${written} ${committed}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${OUTPUT}/${written} differs from ${committed}")
  endif()
endforeach()
