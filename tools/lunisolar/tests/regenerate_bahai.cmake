# Regenerates the shipped Bahá'í years with their generator and requires the
# same bytes: the generator is deterministic and the shipped file is its
# output.
execute_process(
  COMMAND ${GENERATOR} 172 1221 --published ${PUBLISHED} -o ${OUTPUT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tessaly-bahai-table failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${SHIPPED}
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${OUTPUT} differs from ${SHIPPED}")
endif()
