# daifugo_command_line_cases(PROGRAM "NAME | EXIT | OUTPUT | ARGUMENTS" ...): one test a row,
# named cli.PROGRAM.NAME, that runs the program with ARGUMENTS (split as a shell would) and
# passes when it exits with EXIT and its output (stdout and stderr) matches the regular
# expression OUTPUT.
function(daifugo_command_line_cases program)
  foreach(row IN LISTS ARGN)
    string(REPLACE "|" ";" fields "${row}")
    list(LENGTH fields count)
    if(NOT count EQUAL 4)
      message(FATAL_ERROR "${program}: a case needs NAME | EXIT | OUTPUT | ARGUMENTS: ${row}")
    endif()
    list(TRANSFORM fields STRIP)
    list(GET fields 0 name)
    list(GET fields 1 exit)
    list(GET fields 2 output)
    list(GET fields 3 arguments)
    add_test(NAME cli.${program}.${name}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> "-DARGS=${arguments}"
              -DEXIT=${exit} "-DOUTPUT=${output}"
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckCommandLine.cmake)
  endforeach()
endfunction()
