# Installs the Python package beside the libraries. It finds them, and the
# shipped Chinese tables, through the relative places written into
# tessaly/_installed.py, so the installed tree may be moved.
option(TESSALY_INSTALL_PYTHON "Install the Python package" ON)
set(TESSALY_PYTHON_DIR "lib/python3/dist-packages" CACHE STRING
    "Where the Python package is installed, relative to the prefix")

if(TESSALY_INSTALL_PYTHON)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/tessaly DESTINATION ${TESSALY_PYTHON_DIR}
          PATTERN __pycache__ EXCLUDE PATTERN _libs EXCLUDE PATTERN data EXCLUDE
          PATTERN _installed.py EXCLUDE)
  if(WIN32)
    set(python_library_dir ${CMAKE_INSTALL_BINDIR})
  else()
    set(python_library_dir ${CMAKE_INSTALL_LIBDIR})
  endif()
  # Both places lie under the same prefix, whichever it is at install time.
  file(RELATIVE_PATH TESSALY_PYTHON_TO_LIBRARIES /prefix/${TESSALY_PYTHON_DIR}/tessaly
       /prefix/${python_library_dir})
  file(RELATIVE_PATH TESSALY_PYTHON_TO_DATA /prefix/${TESSALY_PYTHON_DIR}/tessaly
       /prefix/${CMAKE_INSTALL_DATADIR}/tessaly)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/python_installed.py.in
                 ${PROJECT_BINARY_DIR}/python/_installed.py @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/python/_installed.py
          DESTINATION ${TESSALY_PYTHON_DIR}/tessaly)
endif()
