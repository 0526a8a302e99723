# daifugo --headless --practice --robot: the robot plays the user's seat by taps through a
# whole practice match, the client exits 0, and every round it logged rebuilds with
# daifugo-rules replay.
add_test(NAME client.practice_robot_replays COMMAND ${CMAKE_COMMAND}
  -DSIM=$<TARGET_FILE:daifugo> -DRULES=$<TARGET_FILE:daifugo-rules>
  -DDIR=${CMAKE_CURRENT_BINARY_DIR}/practice-robot -DROUNDS=3
  "-DARGS=--headless --practice --robot --rounds 3 --seed 7 --data-dir ${CMAKE_CURRENT_BINARY_DIR}/practice-robot"
  -P ${PROJECT_SOURCE_DIR}/tools/rules/ReplayRoundTrip.cmake)
set_tests_properties(client.practice_robot_replays PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
# --scene opens a registered scene directly; an unknown one is refused.
add_test(NAME client.scene_unknown COMMAND daifugo --headless --scene NoSuchScene)
set_tests_properties(client.scene_unknown PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
  PASS_REGULAR_EXPRESSION "no scene named NoSuchScene")
add_test(NAME client.scene_game COMMAND daifugo --headless --scene Game --mode Standalone
  --frames 60 --data-dir ${CMAKE_CURRENT_BINARY_DIR}/scene-game)
set_tests_properties(client.scene_game PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
# Without the robot a practice match of a set number of rounds goes on to the result scene.
add_test(NAME client.practice_rounds_reach_result COMMAND daifugo --headless --practice
  --rounds 1 --seed 3 --until-scene GameResult --timeout 120
  --data-dir ${CMAKE_CURRENT_BINARY_DIR}/practice-result)
set_tests_properties(client.practice_rounds_reach_result PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
