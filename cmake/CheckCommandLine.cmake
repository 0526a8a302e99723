# ctest helper (cmake -P): runs PROGRAM with ARGS (one string, split as a shell would) and
# fails unless it exits with EXIT and what it prints matches the regular expression OUTPUT.
separate_arguments(arg_list UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${PROGRAM}" ${arg_list} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
set(printed "${out}${err}")
if(NOT rc STREQUAL "${EXIT}")
  message(FATAL_ERROR "${PROGRAM} ${ARGS} exited with ${rc}, not ${EXIT}:\n${printed}")
endif()
if(NOT printed MATCHES "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} ${ARGS} printed no match of '${OUTPUT}':\n${printed}")
endif()
