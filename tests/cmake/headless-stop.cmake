# test_app starts the real client (daifugo --headless) and stops it with a signal.
target_sources(test_app PRIVATE ${PROJECT_SOURCE_DIR}/tests/e2e/support/ChildProcess.cpp)
target_include_directories(test_app PRIVATE ${PROJECT_SOURCE_DIR}/tests/e2e)
add_dependencies(test_app daifugo assets)
