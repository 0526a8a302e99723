# daifugo-rules: the random source, rule strings and their reading errors.
add_test(NAME tools.rules_rng COMMAND daifugo-rules rng 0 3)
set_tests_properties(tools.rules_rng PROPERTIES
  PASS_REGULAR_EXPRESSION "^1559595546\n1755192844\n1649316166\n$")
add_test(NAME tools.rules_rule_default COMMAND daifugo-rules rule)
set_tests_properties(tools.rules_rule_default PROPERTIES PASS_REGULAR_EXPRESSION "^ATYMPKsKTkA8IAnBEcEA\n$")
add_test(NAME tools.rules_rule_v5 COMMAND daifugo-rules rule --v5)
set_tests_properties(tools.rules_rule_v5 PROPERTIES PASS_REGULAR_EXPRESSION "^ATUMPKsKTkAPSEJwRDAA\n$")
add_test(NAME tools.rules_rule_fields COMMAND daifugo-rules rule jkNum=_2 sekiGae=Random)
set_tests_properties(tools.rules_rule_fields PROPERTIES PASS_REGULAR_EXPRESSION "^ATYMPK0KTkM8IAnBEcEA\n$")
add_test(NAME tools.rules_rule_bad_field COMMAND daifugo-rules rule playerNum=9)
set_tests_properties(tools.rules_rule_bad_field PROPERTIES WILL_FAIL TRUE)
add_test(NAME tools.rules_decode COMMAND daifugo-rules decode ATYMPK0KTkM8IAnBEcEA)
set_tests_properties(tools.rules_decode PROPERTIES
  PASS_REGULAR_EXPRESSION "^allottedTime=60\nplayerNum=4\njkNum=_2\n.*\nsekiGae=Random\n.*\nshuffle=Reality\n$")
add_test(NAME tools.rules_decode_error COMMAND daifugo-rules decode ATcM)
set_tests_properties(tools.rules_decode_error PROPERTIES PASS_REGULAR_EXPRESSION "unknown version=7")
add_test(NAME tools.rules_decode_error_exit COMMAND daifugo-rules decode ATcM)
set_tests_properties(tools.rules_decode_error_exit PROPERTIES WILL_FAIL TRUE)
# Its command line: commands and their arguments, refusals naming what is wrong.
daifugo_command_line_cases(daifugo-rules
  "help           | 0 | rng.*deal.*fields.*Exit status     | --help"
  "rng_negative   | 0 | ^[0-9]+\n[0-9]+\n$                | rng -5 2"
  "rng_seed_above | 2 | SEED: '2147483648' is not a number from -2147483648 to 2147483647 | rng 2147483648 1"
  "rng_count_neg  | 2 | N: '-1' is not a number from 0     | rng 1 -1"
  "deal_no_seed   | 2 | SEED                              | deal ATYMPK0KTkM8IAnBEcEA"
  "no_command     | 2 | a command is needed               | "
  "unknown        | 2 | shuffle                           | shuffle")
