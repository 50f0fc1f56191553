# cmake -DCOMMAND="prog;args" -DOUTPUT=file -DEXPECTED=golden -P compare_output.cmake
# Runs the command with its standard output in OUTPUT and fails unless the
# command succeeds and OUTPUT is EXPECTED byte for byte.
execute_process(COMMAND ${COMMAND} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${COMMAND} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(READ ${OUTPUT} got)
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}; it holds:\n${got}")
endif()
