# Regenerates the shipped Bahá'í years with their generator and requires the
# same bytes: the listing, and the tables the library and the support
# library are built with. The generator is deterministic and the shipped
# files are its output.
execute_process(
  COMMAND ${GENERATOR} 172 1221 --published ${PUBLISHED} -o ${OUTPUT_DIR}/bahai-years-172-1221.tsv
          --naw-ruz-table ${OUTPUT_DIR}/bahai_naw_ruz.inc
          --birth-of-the-bab-table ${OUTPUT_DIR}/bahai_birth_of_the_bab.inc
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tessaly-bahai-table failed: ${status}")
endif()
foreach(pair "bahai-years-172-1221.tsv;${SHIPPED_LISTING}"
             "bahai_naw_ruz.inc;${SHIPPED_NAW_RUZ}"
             "bahai_birth_of_the_bab.inc;${SHIPPED_BIRTHS}")
  list(GET pair 0 made)
  list(GET pair 1 shipped)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT_DIR}/${made} ${shipped}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${OUTPUT_DIR}/${made} differs from ${shipped}")
  endif()
endforeach()
