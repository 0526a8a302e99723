# The online table's end-to-end runs start whole clients against the relay and the game server.
add_dependencies(test_e2e daifugo daifugo-relay daifugo-gameserver daifugo-rules)
target_sources(test_e2e PRIVATE ${PROJECT_SOURCE_DIR}/tests/relay/RelayHarness.cpp)
