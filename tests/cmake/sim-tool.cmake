# daifugo-sim: computer players in every seat; repeatable output, a speed line last.
add_test(NAME tools.sim_play COMMAND daifugo-sim --games 20 --seed 1 --strength weak,normal,strong)
set_tests_properties(tools.sim_play PROPERTIES
  PASS_REGULAR_EXPRESSION "seat strength DAIFUGO FUGO HINMIN DAIHINMIN\n.*illegal melds 0\n[0-9]+ rounds/s\n$")
add_test(NAME tools.sim_repeatable COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:daifugo-sim>
  "-DARGS=--games 3 --seed 9 --players 5 --rule ATYMPK0KTkM8IAnBEcEA --log"
  -P ${PROJECT_SOURCE_DIR}/tools/sim/SimRepeat.cmake)
add_test(NAME tools.sim_bad_players COMMAND daifugo-sim --games 1 --players 9)
set_tests_properties(tools.sim_bad_players PROPERTIES WILL_FAIL TRUE)
# Every round rebuilt from its replay log on a new engine, under every option.
add_test(NAME tools.sim_check_replay COMMAND daifugo-sim --games 4 --seed 2 --players 5
  --rule ATYMPK0KTkM8IAnBEcEA --strength weak,normal,strong --check-replay)
set_tests_properties(tools.sim_check_replay PROPERTIES
  PASS_REGULAR_EXPRESSION "illegal melds 0\n[0-9]+ rounds/s\n$"
  FAIL_REGULAR_EXPRESSION "replay difference")
