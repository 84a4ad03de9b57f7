# Regenerates a shipped table with the tessaly command and requires the same
# bytes: the generator is deterministic and the shipped file is its output.
execute_process(
  COMMAND ${TESSALY} chinese-table --compute 4282 4942 --calendar ${CALENDAR} -o ${OUTPUT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tessaly chinese-table --compute failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${SHIPPED}
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${OUTPUT} differs from ${SHIPPED}")
endif()
