# daifugo's command line: both value forms, the seed's whole range as daifugo-sim takes it,
# and refusals naming the option and what it accepts, or what the options need.
set(cli_data ${CMAKE_CURRENT_BINARY_DIR}/client-command-line/data)
daifugo_command_line_cases(daifugo
  "help             | 0 | --headless.*--data-dir.*--practice.*--robot-scenario | --help"
  "equals_form      | 0 | .* | --headless --frames=1 --data-dir=${cli_data} --os-notifications=off"
  "seed_highest     | 0 | .* | --headless --frames 1 --data-dir ${cli_data} --practice --seed 18446744073709551615 --rounds=1"
  "seed_above       | 2 | --seed: '18446744073709551616' is not a number from 0 to 18446744073709551615 | --practice --seed=18446744073709551616"
  "players_above    | 2 | --players: '9' is not a number from 2 to 5 | --practice --players 9"
  "rounds_zero      | 2 | --rounds: '0' is not a number from 1 to 1000 | --practice --rounds 0"
  "frames_word      | 2 | --frames: 'ten' is not a number from 0 to 999999999 | --headless --frames ten"
  "frames_alone     | 2 | --frames requires --headless | --frames 3"
  "lobby_bad        | 2 | --lobby: 'club' is not zenkoku, friends, password or practice | --lobby club"
  "notifications    | 2 | --os-notifications: 'maybe' is not on or off | --os-notifications maybe"
  "relay_bad        | 2 | --relay: 'nowhere' is not HOST:PORT | --relay nowhere"
  "relay_ports_above | 2 | --relay-ports: '65' is not a number from 1 to 64 | --relay-ports 65"
  "robot_friends    | 2 | --robot-friends: '0' is not a number from 1 to 99 | --robot-friends=0"
  "takeover_above   | 2 | --robot-takeover-after: '61' is not a number from 0 to 60 | --online --robot --robot-takeover-after 61"
  "humans_alone     | 2 | --humans needs --online | --humans 2"
  "match_alone      | 2 | the match options need --practice | --seed 3"
  "scenario_window  | 2 | --robot-scenario needs --headless | --robot --robot-scenario practice"
  "unknown          | 2 | --colour | --colour red")
foreach(name equals_form seed_highest)
  set_tests_properties(cli.daifugo.${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endforeach()
