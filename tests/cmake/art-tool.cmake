# The generated art and sounds: every listed atlas parses, every listed sprite, icon, sound and
# music track is there with a size, and a folder without them is reported incomplete.
if(TARGET daifugo-art)
  add_test(NAME tools.art_help COMMAND daifugo-art --help)
  add_test(NAME tools.art_check
    COMMAND daifugo-art --data ${PROJECT_SOURCE_DIR}/assets/art --check ${DAIFUGO_ASSETS_DIR})
  add_test(NAME tools.art_check_missing
    COMMAND daifugo-art --data ${PROJECT_SOURCE_DIR}/assets/art
            --check ${CMAKE_CURRENT_BINARY_DIR}/no-assets-here)
  set_tests_properties(tools.art_check_missing PROPERTIES WILL_FAIL TRUE)
endif()
