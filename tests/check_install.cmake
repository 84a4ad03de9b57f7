# Installs the built library into a fresh prefix, then builds and runs a small
# C program against the installed package twice: once found with
# find_package(Tessaly), once with pkg-config.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DGENERATOR=...
#         -DC_COMPILER=... -DPKG_CONFIG=... [-DTOOLCHAIN_FILE=...]
#         [-DEMULATOR=...] [-DWINDOWS=ON] -P check_install.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "failed (${status}): ${command}\n${out}${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")

# The installed layout.
file(GLOB_RECURSE config "${prefix}/*/TessalyConfig.cmake")
file(GLOB_RECURSE pc_file "${prefix}/*/tessaly.pc")
if(WINDOWS)
  set(library_patterns "${prefix}/bin/tessaly.dll" "${prefix}/lib*/libtessaly.dll.a"
                       "${prefix}/lib*/tessaly.def")
else()
  set(library_patterns "${prefix}/lib*/libtessaly.so")
endif()
foreach(pattern IN ITEMS "${prefix}/include/tessaly.h" ${library_patterns})
  file(GLOB found "${pattern}")
  if(NOT found)
    message(FATAL_ERROR "the installation lacks ${pattern}")
  endif()
endforeach()
if(NOT config OR NOT pc_file)
  message(FATAL_ERROR "the installation lacks its CMake package or pkg-config file")
endif()
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
get_filename_component(library_dir "${pc_dir}" DIRECTORY)

# Runs a built consumer, under the emulator for a cross build, and checks
# that it reports success.
function(run_consumer program)
  if(WINDOWS)
    run(${EMULATOR} "${program}")
  else()
    run(${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${library_dir}" "${program}")
  endif()
  if(NOT run_output MATCHES "^ok")
    message(FATAL_ERROR "${program} printed: ${run_output}")
  endif()
  message(STATUS "${program}: ${run_output}")
endfunction()

# 1. find_package(Tessaly)
set(toolchain_arguments)
if(TOOLCHAIN_FILE)
  # A cross build looks for packages only below its roots.
  set(toolchain_arguments "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}"
                          "-DCMAKE_FIND_ROOT_PATH=${prefix}")
endif()
run(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK_DIR}/find-package" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_C_COMPILER=${C_COMPILER}" ${toolchain_arguments}
    -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build "${WORK_DIR}/find-package")
if(WINDOWS)
  run_consumer("${WORK_DIR}/find-package/consumer.exe")
else()
  run_consumer("${WORK_DIR}/find-package/consumer")
endif()

# 2. pkg-config, the way a Makefile would use it.
set(pkg_config_dir "${WORK_DIR}/pkg-config")
file(MAKE_DIRECTORY "${pkg_config_dir}")
run(${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pc_dir}" ${PKG_CONFIG} --cflags --libs tessaly)
string(STRIP "${run_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
if(WINDOWS)
  set(program "${pkg_config_dir}/consumer.exe")
  file(COPY "${prefix}/bin/tessaly.dll" DESTINATION "${pkg_config_dir}")
else()
  set(program "${pkg_config_dir}/consumer")
endif()
run(${C_COMPILER} "${CONSUMER_DIR}/consumer.c" -o "${program}" ${flags})
run_consumer("${program}")
