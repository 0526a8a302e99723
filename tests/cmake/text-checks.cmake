# Every Japanese text stays whole on one line of the sources.
add_test(NAME texts.whole_on_one_line COMMAND ${CMAKE_COMMAND}
  "-DSCAN=${PROJECT_SOURCE_DIR}/src;${PROJECT_SOURCE_DIR}/tests;${PROJECT_SOURCE_DIR}/backend;${PROJECT_SOURCE_DIR}/bench;${PROJECT_SOURCE_DIR}/fuzz;${PROJECT_SOURCE_DIR}/tools"
  -P ${PROJECT_SOURCE_DIR}/cmake/CheckWholeTexts.cmake)
