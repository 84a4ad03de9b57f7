# Checks that the built library depends on nothing but the C library: it
# imports only the C library functions listed here (and, on ELF, the weak
# symbols that the C runtime's files for shared objects refer to), needs no
# other shared library, and contains no piece of the C++ runtime (operator
# new and delete, exception handling and unwinding, type information,
# std::terminate), linked in or imported.
#
#   cmake -DLIBRARY=<file> -DFORMAT=elf -DNM=<nm> -DREADELF=<readelf> -P check_imports.cmake
#   cmake -DLIBRARY=<file> -DFORMAT=pe -DNM=<nm> -DOBJDUMP=<objdump> -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)

# What the library's code may call: the compilers emit these for copies and
# fills of memory.
set(allowed_functions memset memcpy memmove memcmp)
# ELF only: weak references of the startup files of every shared object
# (glibc's __cxa_finalize for its exit handlers, profiling and
# transactional-memory hooks), resolved to nothing when absent.
set(allowed_weak __cxa_finalize __gmon_start__ _ITM_deregisterTMCloneTable
    _ITM_registerTMCloneTable)
set(allowed_needed "^libc\\.so(\\.[0-9]+)?$")
set(allowed_dlls "^msvcrt\\.dll$")
# Symbols of the C++ runtime: operator new and delete, the ABI's exception
# and guard functions, the unwinder and the personality routines, type
# information and virtual tables, std::terminate and the library's throw
# helpers.
set(runtime_symbol
    "^_?(_Zn[wa]|_Zd[la]|__cxa_|_Unwind_|__gxx_personality|__gcc_personality|_ZTI|_ZTS|_ZTV|_ZSt9terminate|_ZSt[0-9]+__throw_|_ZN10__cxxabiv1)")

function(fail message)
  message(FATAL_ERROR "${LIBRARY}: ${message}")
endfunction()

function(run_tool out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE text
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    fail("${ARGN} failed (${status}): ${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${LIBRARY}")
  fail("no such file")
endif()

# Every symbol of the file, defined or not: none of the C++ runtime.
run_tool(symbols ${NM} "${LIBRARY}")
foreach(line IN LISTS symbols)
  if(line MATCHES "^[0-9a-fA-F ]* [A-Za-z] ([^ @]+)")
    set(name "${CMAKE_MATCH_1}")
    if(name MATCHES "${runtime_symbol}" AND NOT name STREQUAL "__cxa_finalize")
      fail("contains ${name}, a piece of the C++ runtime")
    endif()
  endif()
endforeach()

if(FORMAT STREQUAL "elf")
  run_tool(needed ${READELF} -d "${LIBRARY}")
  foreach(line IN LISTS needed)
    if(line MATCHES "\\(NEEDED\\)[^[]*\\[([^]]+)\\]")
      set(name "${CMAKE_MATCH_1}")
      if(NOT name MATCHES "${allowed_needed}")
        fail("needs ${name}, not only the C library")
      endif()
    endif()
  endforeach()
  run_tool(imports ${NM} -D --undefined-only "${LIBRARY}")
  foreach(line IN LISTS imports)
    if(line MATCHES "^ *([A-Za-z]) ([^ @]+)")
      set(kind "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      if(kind MATCHES "^[wv]$")
        if(NOT name IN_LIST allowed_weak AND NOT name IN_LIST allowed_functions)
          fail("refers weakly to ${name}, which is not in the allowed list")
        endif()
      elseif(NOT name IN_LIST allowed_functions)
        fail("imports ${name}; it may import only ${allowed_functions}")
      endif()
    endif()
  endforeach()

elseif(FORMAT STREQUAL "pe")
  run_tool(listing ${OBJDUMP} -p "${LIBRARY}")
  set(dll "")
  set(in_imports FALSE)
  foreach(line IN LISTS listing)
    if(line MATCHES "^\tDLL Name: (.+)$")
      string(TOLOWER "${CMAKE_MATCH_1}" dll)
      if(NOT dll MATCHES "${allowed_dlls}")
        fail("imports from ${dll}; it may import from the C library (msvcrt.dll) only")
      endif()
      set(in_imports TRUE)
    elseif(in_imports AND line MATCHES "^\t[0-9a-f]+[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_]*)$")
      set(name "${CMAKE_MATCH_1}")
      if(NOT name IN_LIST allowed_functions)
        fail("imports ${name} from ${dll}; it may import only ${allowed_functions}")
      endif()
    elseif(NOT line MATCHES "^\t")
      set(in_imports FALSE)
    endif()
  endforeach()

else()
  fail("FORMAT must be elf or pe, not '${FORMAT}'")
endif()

message(STATUS "${LIBRARY}: depends on the C library only")
