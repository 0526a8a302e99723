# daifugo-rules replay: every round the simulator logs rebuilds from its log alone; an
# unreadable log prints the resume error and exits 1.
add_test(NAME tools.rules_replay_rounds COMMAND ${CMAKE_COMMAND}
  -DSIM=$<TARGET_FILE:daifugo-sim> -DRULES=$<TARGET_FILE:daifugo-rules>
  -DDIR=${CMAKE_CURRENT_BINARY_DIR}/rules-replay -DROUNDS=4
  "-DARGS=--games 3 --seed 4 --players 5 --rounds 4 --rule ATYMPK0KTkM8IAnBEcEA"
  -P ${PROJECT_SOURCE_DIR}/tools/rules/ReplayRoundTrip.cmake)
add_test(NAME tools.rules_replay_cut COMMAND daifugo-rules replay AQI=)
set_tests_properties(tools.rules_replay_cut PROPERTIES
  PASS_REGULAR_EXPRESSION "cannot rebuild the round: .*resumeDataStr=")
add_test(NAME tools.rules_replay_cut_exit COMMAND daifugo-rules replay AQI=)
set_tests_properties(tools.rules_replay_cut_exit PROPERTIES WILL_FAIL TRUE)
add_test(NAME tools.rules_replay_not_base64 COMMAND daifugo-rules replay "*")
set_tests_properties(tools.rules_replay_not_base64 PROPERTIES WILL_FAIL TRUE)
