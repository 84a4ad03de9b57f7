# cmake -DPROGRAM=tessaly -DKIND=man|bash|zsh -DOUTPUT=file -P write_page.cmake
# Runs tessaly --generate KIND into OUTPUT, failing when the command does.
# A sanitized build's leak check has nothing to say about a run this short.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
get_filename_component(directory "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${directory}")
execute_process(COMMAND "${PROGRAM}" --generate "${KIND}" OUTPUT_FILE "${OUTPUT}.new"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.new")
  message(FATAL_ERROR "${PROGRAM} --generate ${KIND} failed: ${status}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
