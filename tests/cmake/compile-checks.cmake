# What must not compile. Each library sees only its own folder and the folders of what it
# links, so an include upwards or sideways is a compile error; so is a relay message kind that
# one end receives without a handler.
function(daifugo_compile_check name target expect)
  cmake_parse_arguments(ARG "" "HEADER;SOURCE;MATCH;DEFINE" "" ${ARGN})
  add_test(NAME compile.${name} COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER}
    "-DDIRS=$<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>"
    -DHEADER=${ARG_HEADER} -DSOURCE=${ARG_SOURCE} -DDEFINE=${ARG_DEFINE} -DEXPECT=${expect}
    "-DMATCH=${ARG_MATCH}"
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/compile-checks/${name}
    -P ${PROJECT_SOURCE_DIR}/cmake/CheckCompile.cmake)
endfunction()

set(not_found "No such file|file not found")
daifugo_compile_check(rules_sees_rules rules compiles HEADER rules/DfCard.h)
daifugo_compile_check(rules_not_engine rules fails HEADER engine/Log.h MATCH ${not_found})
daifugo_compile_check(wire_not_engine wire fails HEADER engine/Log.h MATCH ${not_found})
daifugo_compile_check(engine_sees_wire engine compiles HEADER wire/Messages.h)
daifugo_compile_check(engine_not_services engine fails HEADER services/Services.h
  MATCH ${not_found})
daifugo_compile_check(foundation_sees_services foundation compiles HEADER services/Services.h)
daifugo_compile_check(foundation_not_server foundation fails HEADER server/TemporaryData.h
  MATCH ${not_found})
daifugo_compile_check(server_not_app server fails HEADER app/CompositionRoot.h MATCH ${not_found})
add_test(NAME compile.no_climbing_includes COMMAND ${CMAKE_COMMAND}
  -DSCAN=${PROJECT_SOURCE_DIR}/src -P ${PROJECT_SOURCE_DIR}/cmake/CheckCompile.cmake)

set(client_handlers ${CMAKE_CURRENT_SOURCE_DIR}/probes/ClientHandlers.cpp)
daifugo_compile_check(relay_handlers_complete wire compiles SOURCE ${client_handlers})
daifugo_compile_check(relay_handler_missing wire fails SOURCE ${client_handlers}
  DEFINE LEAVE_ONE_OUT MATCH "has no handler")
