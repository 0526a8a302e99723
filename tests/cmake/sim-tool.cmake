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
# Its command line: both value forms, the seed's whole range, refusals naming the option.
daifugo_command_line_cases(daifugo-sim
  "help           | 0 | --strength.*--check-replay.*Exit status  | --help"
  "equals_form    | 0 | games 2, rounds 4, players 3, seed 5[\n]   | --games=2 --rounds=2 --players=3 --seed=5"
  "seed_highest   | 0 | seed 18446744073709551615[\n]            | --rounds 1 --seed 18446744073709551615"
  "seed_decimal   | 0 | seed 10[\n]                             | --rounds 1 --seed 010"
  "seed_above     | 2 | --seed: '18446744073709551616' is not a number from 0 to 18446744073709551615 | --seed 18446744073709551616"
  "seed_negative  | 2 | --seed: '-1' is not a number from 0 to | --seed=-1"
  "players_above  | 2 | --players: '9' is not a number from 2 to 5 | --players 9"
  "games_zero     | 2 | --games: '0' is not a number from 1 to 100000000 | --games 0"
  "rounds_word    | 2 | --rounds: 'many' is not a number from 1 to 1000 | --rounds many"
  "strength_bad   | 2 | --strength: 'wild' is not weak, normal or strong | --strength wild"
  "rule_bad       | 2 | --rule:                                 | --rule ATcM"
  "no_value       | 2 | --games                                 | --games"
  "unknown        | 2 | --colour                                | --colour red")
