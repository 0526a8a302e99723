# daifugo --headless --practice --robot: the robot plays the user's seat by taps through a
# whole practice match, the client exits 0, and every round it logged rebuilds with
# daifugo-rules replay.
add_test(NAME client.practice_robot_replays COMMAND ${CMAKE_COMMAND}
  -DSIM=$<TARGET_FILE:daifugo> -DRULES=$<TARGET_FILE:daifugo-rules>
  -DDIR=${CMAKE_CURRENT_BINARY_DIR}/practice-robot -DROUNDS=3
  -DDATA=${CMAKE_CURRENT_BINARY_DIR}/practice-robot/data
  "-DARGS=--headless --practice --robot --rounds 3 --seed 7 --data-dir ${CMAKE_CURRENT_BINARY_DIR}/practice-robot/data"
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
# The practice lobby deals as many seats as its rule has.
add_test(NAME client.practice_five_seats COMMAND ${CMAKE_COMMAND}
  -DSIM=$<TARGET_FILE:daifugo> -DRULES=$<TARGET_FILE:daifugo-rules>
  -DDIR=${CMAKE_CURRENT_BINARY_DIR}/practice-five -DROUNDS=2 -DSEATS=5
  -DDATA=${CMAKE_CURRENT_BINARY_DIR}/practice-five/data
  "-DARGS=--headless --practice --players 5 --robot --rounds 2 --seed 9 --data-dir ${CMAKE_CURRENT_BINARY_DIR}/practice-five/data"
  -P ${PROJECT_SOURCE_DIR}/tools/rules/ReplayRoundTrip.cmake)
set_tests_properties(client.practice_five_seats PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
