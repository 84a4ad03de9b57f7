# The manual page and the bash and zsh completions, written by the built
# command itself from its command line and calendar list (tessaly
# --generate), and installed with it. A cross build cannot run the command
# and ships neither.
if(NOT CMAKE_CROSSCOMPILING)
  set(TESSALY_BASH_COMPLETION_DIR "${CMAKE_INSTALL_DATADIR}/bash-completion/completions" CACHE STRING
      "Where the bash completion is installed, relative to the prefix")
  # zsh looks in site-functions under /usr/local, and in vendor-completions
  # for the system's own packages.
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(zsh_completion_dir "${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions")
  else()
    set(zsh_completion_dir "${CMAKE_INSTALL_DATADIR}/zsh/site-functions")
  endif()
  set(TESSALY_ZSH_COMPLETION_DIR "${zsh_completion_dir}" CACHE STRING
      "Where the zsh completion is installed, relative to the prefix")
  set(pages_dir ${CMAKE_CURRENT_BINARY_DIR}/pages)
  set(pages)
  foreach(page IN ITEMS man:tessaly.1 bash:tessaly zsh:_tessaly)
    string(REPLACE ":" ";" parts ${page})
    list(GET parts 0 kind)
    list(GET parts 1 file)
    add_custom_command(OUTPUT ${pages_dir}/${kind}/${file}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tessaly_cli> -DKIND=${kind}
              -DOUTPUT=${pages_dir}/${kind}/${file} -P ${CMAKE_CURRENT_SOURCE_DIR}/write_page.cmake
      DEPENDS tessaly_cli ${CMAKE_CURRENT_SOURCE_DIR}/write_page.cmake
      COMMENT "Writing ${file} with tessaly --generate ${kind}" VERBATIM)
    list(APPEND pages ${pages_dir}/${kind}/${file})
  endforeach()
  add_custom_target(tessaly_pages ALL DEPENDS ${pages})
  install(FILES ${pages_dir}/man/tessaly.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${pages_dir}/bash/tessaly DESTINATION ${TESSALY_BASH_COMPLETION_DIR})
  install(FILES ${pages_dir}/zsh/_tessaly DESTINATION ${TESSALY_ZSH_COMPLETION_DIR})
endif()
