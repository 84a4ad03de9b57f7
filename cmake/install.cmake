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

set(TESSALY_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tessaly)
install(EXPORT TessalyTargets NAMESPACE Tessaly:: DESTINATION ${TESSALY_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TessalyConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TessalyConfig.cmake INSTALL_DESTINATION ${TESSALY_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TessalyConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TessalyConfig.cmake
              ${PROJECT_BINARY_DIR}/TessalyConfigVersion.cmake
        DESTINATION ${TESSALY_CMAKE_DIR})

# The pkg-config file finds the prefix from its own location, so that an
# installed tree can be moved.
file(RELATIVE_PATH TESSALY_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/tessaly.pc.in ${PROJECT_BINARY_DIR}/tessaly.pc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/tessaly-support.pc.in
               ${PROJECT_BINARY_DIR}/tessaly-support.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tessaly.pc ${PROJECT_BINARY_DIR}/tessaly-support.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Hosts that link tessaly.dll with another toolchain make their import
# library from its module-definition file.
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/src/tessaly.def DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
