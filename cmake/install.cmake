# Installs the header, the library, a CMake package (find_package(Tessaly)
# gives Tessaly::tessaly) and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS tessaly tessaly_support
  EXPORT TessalyTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The support library finds the library beside it wherever the tree is: a
# program's own run path does not reach a library's dependencies.
if(NOT WIN32 AND NOT APPLE)
  set_target_properties(tessaly_support PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

set(TESSALY_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tessaly)
install(EXPORT TessalyTargets NAMESPACE Tessaly:: DESTINATION ${TESSALY_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TessalyConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TessalyConfig.cmake INSTALL_DESTINATION ${TESSALY_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TessalyConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TessalyConfig.cmake
              ${PROJECT_BINARY_DIR}/TessalyConfigVersion.cmake
        DESTINATION ${TESSALY_CMAKE_DIR})

# The pkg-config files find the prefix from their own place, so that an
# installed tree can be moved. Programs linked with them get an rpath to the
# libraries, so that they run without LD_LIBRARY_PATH, except where the
# libraries go to a folder the loader searches anyway: the files are written
# in two forms and the install picks one by the prefix it installs to.
file(RELATIVE_PATH TESSALY_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
foreach(form IN ITEMS rpath system)
  if(form STREQUAL "rpath" AND NOT WIN32)
    set(TESSALY_PC_RPATH "-Wl,-rpath,\${libdir} ")
  else()
    set(TESSALY_PC_RPATH "")
  endif()
  foreach(package IN ITEMS tessaly tessaly-support)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/${package}.pc.in
                   ${PROJECT_BINARY_DIR}/pkgconfig-${form}/${package}.pc @ONLY)
  endforeach()
endforeach()
string(CONFIGURE [[
  if(CMAKE_INSTALL_PREFIX MATCHES "^/(usr/?)?$")
    set(tessaly_pc_form system)
  else()
    set(tessaly_pc_form rpath)
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_LIBDIR@/pkgconfig" TYPE FILE
       FILES "@PROJECT_BINARY_DIR@/pkgconfig-${tessaly_pc_form}/tessaly.pc"
             "@PROJECT_BINARY_DIR@/pkgconfig-${tessaly_pc_form}/tessaly-support.pc")
]] install_pkgconfig_files @ONLY)
install(CODE "${install_pkgconfig_files}")

# The shipped Chinese tables: where the support library finds them from its
# own place, installed and in the build tree alike.
file(GLOB TESSALY_SHIPPED_TABLES ${PROJECT_SOURCE_DIR}/data/*.bin)
install(FILES ${TESSALY_SHIPPED_TABLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaly)
file(RELATIVE_PATH support_to_data /prefix/${CMAKE_INSTALL_LIBDIR}
     /prefix/${CMAKE_INSTALL_DATADIR}/tessaly)
foreach(table IN LISTS TESSALY_SHIPPED_TABLES)
  get_filename_component(name ${table} NAME)
  configure_file(${table} ${PROJECT_BINARY_DIR}/support/${support_to_data}/${name} COPYONLY)
endforeach()

# The licence and the list of what ships from others, with the packages.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD-PARTY.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tessaly)

# Hosts that link tessaly.dll with another toolchain make their import
# library from its module-definition file.
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/src/tessaly.def DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
include(${PROJECT_SOURCE_DIR}/cmake/python.cmake)

# The DLLs carry their version, as Windows files do; the library exports
# nothing but its interface, so this is where its version is read from.
if(WIN32)
  foreach(library IN ITEMS tessaly tessaly_support)
    set(TESSALY_RC_NAME ${library})
    if(library STREQUAL "tessaly")
      set(TESSALY_RC_DESCRIPTION "Tessaly: dates between a day count and many calendars")
    else()
      set(TESSALY_RC_DESCRIPTION "Tessaly support: calendar names, months and validation")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in
                   ${PROJECT_BINARY_DIR}/version/${library}.rc @ONLY)
    target_sources(${library} PRIVATE ${PROJECT_BINARY_DIR}/version/${library}.rc)
  endforeach()
endif()

# Everything `cmake --install` installs, which ./run builds: the libraries,
# the command with its tables, manual page and completions.
add_custom_target(tessaly_installable)
add_dependencies(tessaly_installable tessaly tessaly_support)
foreach(part IN ITEMS tessaly_cli tessaly_pages)
  if(TARGET ${part})
    add_dependencies(tessaly_installable ${part})
  endif()
endforeach()

include(${PROJECT_SOURCE_DIR}/cmake/packaging.cmake)
