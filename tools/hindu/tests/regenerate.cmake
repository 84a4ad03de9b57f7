# Regenerates the shipped Hindu tables with the generator and requires the
# same bytes: the generator is deterministic and the shipped files are its
# output.
file(MAKE_DIRECTORY ${OUTPUT})
set(files lunar-1821-2022.bin tamil-1821-2022.bin festivals-1900-2100.tsv
          close-cases-1900-2100.tsv)
execute_process(
  COMMAND ${GENERATOR} --lunar ${OUTPUT}/lunar-1821-2022.bin --tamil ${OUTPUT}/tamil-1821-2022.bin
          --festivals ${OUTPUT}/festivals-1900-2100.tsv
          --close-cases ${OUTPUT}/close-cases-1900-2100.tsv
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tessaly-hindu-tables failed: ${status}")
endif()
foreach(file ${files})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${file} ${SHIPPED}/${file}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${OUTPUT}/${file} differs from ${SHIPPED}/${file}")
  endif()
endforeach()
