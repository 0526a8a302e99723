# daifugo-online-client: one scripted client of online play, run as a process by the online
# tests against the relay and the game server.
add_executable(daifugo-online-client ${PROJECT_SOURCE_DIR}/tests/online_client/OnlineClientMain.cpp)
target_include_directories(daifugo-online-client PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(daifugo-online-client PRIVATE app daifugo_warnings)
add_dependencies(test_online daifugo-online-client daifugo-relay daifugo-gameserver)
target_sources(test_online PRIVATE ${PROJECT_SOURCE_DIR}/tests/relay/RelayHarness.cpp)
add_dependencies(test_hostile daifugo-online-client)
