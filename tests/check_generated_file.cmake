# Runs a generator and compares its output with the committed file.
#
#   cmake -DGENERATOR=<program> -DCOMMITTED=<file> -DOUTPUT=<file> -P check_generated_file.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${GENERATOR} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what ${GENERATOR} writes now (see ${OUTPUT})")
endif()
