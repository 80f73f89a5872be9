# Runs the demo on a fresh data folder and fails when it does not exit 0 or
# prints a line starting "error:" or "warning:" (each such line is listed).
#   cmake -DCLIENT=<qv_client> -DDATA=<folder, emptied first> -P demo_reads_clean.cmake
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
execute_process(COMMAND "${CLIENT}" --data "${DATA}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCHALL "(^|\n)(error|warning):[^\n]*" faults "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the demo exited with ${rc}:\n${out}")
endif()
if(faults)
  string(REPLACE ";" "" faults "${faults}")
  message(FATAL_ERROR "the demo printed errors or warnings:${faults}")
endif()
