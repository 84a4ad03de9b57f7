# Packages, made with cpack from a build: a Debian package on Linux (the
# libraries, headers, pkg-config and CMake files, the command with its
# tables, manual page and completions, and the Python package), and a zip
# on Windows (the DLLs, the import libraries and tessaly.def, tessaly.exe
# and the tables beside it, the headers). Configure a build for the
# package with -DCMAKE_INSTALL_PREFIX=/usr, so that the install layout is
# Debian's (lib/x86_64-linux-gnu and the like).
set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VENDOR "The Tessaly developers")
set(CPACK_PACKAGE_CONTACT "The Tessaly developers <tessaly@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "dates between a continuous day count and many calendars, in columns")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessaly converts whole columns of dates between a day count and the Gregorian, Julian, \
Hebrew, Islamic (tabular and Umm al-Qura), French Republican, Persian, Chinese, Coptic, \
Ethiopic, Indian national, Thai solar and Minguo calendars, exactly, over the whole 32-bit \
range. The package holds the library and its support library with their headers, pkg-config \
and CMake files, the tessaly command with its Chinese year tables, manual page and \
completions, and the Python package.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tessaly-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  # The run-time dependencies, from the programs' and libraries' own needs.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src
      ${PROJECT_BINARY_DIR}/support)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
endif()
include(CPack)
