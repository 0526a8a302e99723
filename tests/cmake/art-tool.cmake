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
  add_test(NAME tools.art_deterministic
    COMMAND ${CMAKE_COMMAND} -D TOOL=$<TARGET_FILE:daifugo-art> -D DATA=${PROJECT_SOURCE_DIR}/assets/art
            -D FONTS=${DAIFUGO_CJK_FONT_DIR} -D REFERENCE=${DAIFUGO_ASSETS_DIR}
            -D SCRATCH=${CMAKE_CURRENT_BINARY_DIR}/art-second-run
            -P ${PROJECT_SOURCE_DIR}/tools/art/CompareRuns.cmake)
  daifugo_command_line_cases(daifugo-art
    "check_equals  | 0 | is complete         | --data=${PROJECT_SOURCE_DIR}/assets/art --check=${DAIFUGO_ASSETS_DIR}"
    "zoom_above    | 2 | --zoom: '9' is not a number from 1 to 8 | --out x --zoom 9"
    "no_output     | 2 | --out DIR or --check DIR | --data x"
    "unknown       | 2 | --colour            | --out x --colour red")
  daifugo_command_line_cases(daifugo-bundle
    "help          | 0 | --assets.*--out     | --help"
    "no_out        | 2 | --out is required   | --assets=${DAIFUGO_ASSETS_DIR}")
endif()
daifugo_command_line_cases(daifugo-contact-sheet
  "no_pictures     | 2 | PICTURES is required | sheet.png")
