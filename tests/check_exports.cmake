# Checks that a built library exports exactly the public interface, no more
# and no less, the way a host's loader sees it.
#
#   cmake -DLIBRARY=<file> -DFORMAT=elf -DNM=<nm> -P check_exports.cmake
#   cmake -DLIBRARY=<file> -DFORMAT=pe -DOBJDUMP=<objdump>
#         [-DMICROSOFT_ABI_COMPILER=<clang++> -DNM=<nm> -DWORK_DIR=<dir>] -P check_exports.cmake
#
# ELF: the dynamic symbols that the shared object defines. PE: the names of
# the DLL's export directory, where the Microsoft-decorated name of
# persian_modern_jd0 must be an alias of the GNU one (the same address), and
# the DLLs it imports, which must all be part of Windows. With a clang that
# targets the Microsoft ABI, also the name such a host calls.
#
# With -DHEADER=<tessaly_support.h>, the library is the support library: it
# must export exactly the functions that header declares, and may import
# tessaly.dll besides the system DLLs.
cmake_minimum_required(VERSION 3.25)

set(expected
    _Z18persian_modern_jd0l
    day_to_dmy
    dmy_to_day
    from_calendar
    get_chinese_intercalary_month
    month_names
    set_chinese_calendar_data
    set_month_name
    to_calendar)
set(microsoft_name "?persian_modern_jd0@@YAHJ@Z")
set(allowed_dlls "kernel32|msvcrt|ucrtbase|ntdll|api-ms-win-[a-z0-9-]+")
if(HEADER)
  file(READ "${HEADER}" header_text)
  string(REGEX MATCHALL "TESSALY_SUPPORT_API[^;(]*[ *]tessaly_[a-z0-9_]+\\(" declarations
         "${header_text}")
  set(expected)
  foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE ".*[ *](tessaly_[a-z0-9_]+)\\($" "\\1" name "${declaration}")
    list(APPEND expected ${name})
  endforeach()
  if(NOT expected)
    message(FATAL_ERROR "${HEADER}: no TESSALY_SUPPORT_API declarations found")
  endif()
  set(microsoft_name "")
  string(APPEND allowed_dlls "|tessaly")
endif()

function(fail message)
  message(FATAL_ERROR "${LIBRARY}: ${message}")
endfunction()

function(run_tool out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE text
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    fail("${ARGN} failed (${status}): ${errors}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(compare_exports actual expected_names)
  list(SORT actual)
  list(SORT expected_names)
  set(missing ${expected_names})
  list(REMOVE_ITEM missing ${actual})
  set(extra ${actual})
  list(REMOVE_ITEM extra ${expected_names})
  list(LENGTH actual count)
  list(REMOVE_DUPLICATES actual)
  list(LENGTH actual distinct)
  if(missing OR extra OR NOT count EQUAL distinct)
    fail("exports differ from the interface\n  missing: ${missing}\n  extra: ${extra}\n"
         "  exported: ${actual}")
  endif()
endfunction()

if(NOT EXISTS "${LIBRARY}")
  fail("no such file")
endif()

if(FORMAT STREQUAL "elf")
  run_tool(listing ${NM} -D --defined-only "${LIBRARY}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(names)
  foreach(line IN LISTS lines)
    # "<address> <type> <name>"; a name may carry a version after '@'.
    if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^ @]+)")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  compare_exports("${names}" "${expected}")

elseif(FORMAT STREQUAL "pe")
  run_tool(listing ${OBJDUMP} -p "${LIBRARY}")
  # Square brackets would stop CMake from splitting the lines into a list.
  string(REPLACE "[" "<" listing "${listing}")
  string(REPLACE "]" ">" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(section "")
  set(names)
  set(name_addresses)
  set(imports)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Export Address Table")
      set(section addresses)
    elseif(line MATCHES "^<Ordinal/Name Pointer> Table")
      set(section names)
    elseif(line MATCHES "^[^\t ]")
      set(section "")
    elseif(section STREQUAL "addresses" AND line MATCHES "^\t< *([0-9]+)> \\+base< *[0-9]+> ([0-9a-f]+) ")
      set(address_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(section STREQUAL "names" AND line MATCHES "^\t< *([0-9]+)> (.+)$")
      # A name's index is its entry in the address table.
      list(APPEND names "${CMAKE_MATCH_2}")
      list(APPEND name_addresses "${address_${CMAKE_MATCH_1}}")
    endif()
    if(line MATCHES "^\tDLL Name: (.+)$")
      list(APPEND imports "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT names)
    fail("no export directory found")
  endif()
  if(HEADER)
    compare_exports("${names}" "${expected}")
  else()
    compare_exports("${names}" "${expected};${microsoft_name}")
  endif()
endif()

if(FORMAT STREQUAL "pe" AND NOT HEADER)
  list(FIND names _Z18persian_modern_jd0l gnu_index)
  list(FIND names "${microsoft_name}" microsoft_index)
  list(GET name_addresses ${gnu_index} gnu_address)
  list(GET name_addresses ${microsoft_index} microsoft_address)
  if(gnu_address STREQUAL "" OR NOT gnu_address STREQUAL microsoft_address)
    fail("${microsoft_name} (at ${microsoft_address}) is not an alias of "
         "_Z18persian_modern_jd0l (at ${gnu_address})")
  endif()

  # The name a host compiled for the Microsoft C++ ABI calls, as clang in
  # that mode mangles the declaration of the header, is exported.
  if(MICROSOFT_ABI_COMPILER)
    set(probe "${WORK_DIR}/microsoft_abi_host")
    file(WRITE "${probe}.cpp" "int persian_modern_jd0(long year);\n"
                              "int call() { return persian_modern_jd0(1); }\n")
    run_tool(ignored ${MICROSOFT_ABI_COMPILER} --target=x86_64-pc-windows-msvc -c "${probe}.cpp"
             -o "${probe}.obj")
    run_tool(symbols ${NM} "${probe}.obj")
    if(NOT symbols MATCHES "U ([^\n]*persian_modern_jd0[^\n]*)")
      fail("no reference to persian_modern_jd0 in ${probe}.obj:\n${symbols}")
    endif()
    if(NOT CMAKE_MATCH_1 IN_LIST names)
      fail("a Microsoft-ABI host calls ${CMAKE_MATCH_1}, which is not exported")
    endif()
  endif()

endif()

if(FORMAT STREQUAL "pe")
  # Only DLLs that every Windows has; a MinGW runtime DLL here (libstdc++,
  # libgcc, libwinpthread) would be missing on a host's machine.
  foreach(dll IN LISTS imports)
    string(TOLOWER "${dll}" dll_lower)
    if(NOT dll_lower MATCHES "^(${allowed_dlls})\\.dll$")
      fail("imports ${dll}, which is not a system DLL (imports: ${imports})")
    endif()
  endforeach()

endif()
if(NOT FORMAT MATCHES "^(elf|pe)$")
  fail("FORMAT must be elf or pe, not '${FORMAT}'")
endif()

message(STATUS "${LIBRARY}: exports as specified")
