# Runs the demo on a fresh data folder and fails when it does not exit 0 or
# prints a line starting "error:" (each such line is listed).
#   cmake -DCLIENT=<qv_client> -DDATA=<folder, emptied first> -P demo_reads_clean.cmake
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
execute_process(COMMAND "${CLIENT}" --data "${DATA}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCHALL "(^|\n)error:[^\n]*" errors "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the demo exited with ${rc}:\n${out}")
endif()
if(errors)
  string(REPLACE ";" "" errors "${errors}")
  message(FATAL_ERROR "the demo printed errors:${errors}")
endif()
