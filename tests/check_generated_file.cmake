# Runs a generator and compares its output with the committed file, comment
# lines (//) apart, which may name the generator's inputs and their versions.
#
#   cmake -DGENERATOR=<program> -DCOMMITTED=<file> -DOUTPUT=<file> -P check_generated_file.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${GENERATOR} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()

function(code_lines file out)
  file(STRINGS ${file} lines)
  list(FILTER lines EXCLUDE REGEX "^//")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

code_lines(${OUTPUT} generated)
code_lines(${COMMITTED} committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "${COMMITTED} is not what ${GENERATOR} writes now (see ${OUTPUT})")
endif()
