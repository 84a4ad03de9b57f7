# Writes a file's bytes as the elements of a C array (hexadecimal, sixteen a
# line), for the library to build a shipped table in.
#
#   cmake -DINPUT=<file> -DOUTPUT=<file.inc> -P embed_bytes.cmake
cmake_minimum_required(VERSION 3.25)

file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
cmake_path(GET INPUT FILENAME name)
set(text "// The bytes of data/${name}, written at build time: do not edit.\n")
foreach(at RANGE 0 ${digits} 32)
  string(SUBSTRING "${hex}" ${at} 32 line)
  if(NOT line STREQUAL "")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," line "${line}")
    string(APPEND text "${line}\n")
  endif()
endforeach()
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
