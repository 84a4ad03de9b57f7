# Runs the generator and requires the committed table and close cases, byte
# for byte.
set(table ${WORK_DIR}/umm_al_qura_table.inc)
set(close_cases ${WORK_DIR}/close-cases-1501-1600.tsv)
execute_process(COMMAND ${GENERATOR} --published ${PUBLISHED} -o ${table}
                        --close-cases ${close_cases}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
foreach(pair "${table}|${COMMITTED_TABLE}" "${close_cases}|${COMMITTED_CLOSE_CASES}")
  string(REPLACE "|" ";" files "${pair}")
  list(GET files 0 written)
  list(GET files 1 committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${written} ${committed}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${committed} is not what the generator writes now (see ${written})")
  endif()
endforeach()
