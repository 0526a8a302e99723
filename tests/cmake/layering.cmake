# Layering: each library sees only its own folder and the folders of what it links, so an
# include upwards or sideways is a compile error. These cases keep that mechanism in place.
function(daifugo_layering_case name target header expect)
  add_test(NAME layering.${name} COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER}
    "-DDIRS=$<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>"
    -DHEADER=${header} -DEXPECT=${expect} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/layering/${name}
    -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake)
endfunction()

daifugo_layering_case(rules_sees_rules rules rules/DfCard.h found)
daifugo_layering_case(rules_not_engine rules engine/Log.h missing)
daifugo_layering_case(wire_not_engine wire engine/Log.h missing)
daifugo_layering_case(engine_sees_wire engine wire/Messages.h found)
daifugo_layering_case(engine_not_services engine services/Services.h missing)
daifugo_layering_case(foundation_sees_services foundation services/Services.h found)
daifugo_layering_case(foundation_not_server foundation server/TemporaryData.h missing)
daifugo_layering_case(server_not_app server app/CompositionRoot.h missing)
add_test(NAME layering.no_climbing_includes COMMAND ${CMAKE_COMMAND}
  -DSCAN=${PROJECT_SOURCE_DIR}/src -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake)
