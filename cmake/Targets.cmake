# Helpers that keep every folder's CMakeLists small. Sources are found by glob, so adding a
# file to a folder needs no CMake edit (re-run of the configure step is automatic).

# daifugo_library(NAME DIR [DEPS dep...]): one library target per source folder. A folder
# with no .cpp yet becomes an interface target, so the layering is fixed from the start.
# Includes are spelled "folder/File.h", but no target sees all of src/: each library's include
# root holds only a link to its own folder, and a target sees the roots of what it links. An
# include of a folder the library does not link (upwards or sideways) is a compile error.
function(daifugo_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;DEFINES" ${ARGN})
  get_filename_component(folder ${dir} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${dir} ${root}/${folder} SYMBOLIC)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE daifugo_warnings)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# daifugo_executable(NAME DIR [DEPS dep...] [FILES file...]): an executable from every .cpp
# below DIR, or from FILES only when given.
function(daifugo_executable name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;FILES" ${ARGN})
  if(ARG_FILES)
    set(srcs ${ARG_FILES})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${dir})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} daifugo_warnings)
endfunction()

# daifugo_test(NAME DIR [PURE] [DEPS dep...] [LABELS label...]): one GoogleTest program per
# test folder, its cases discovered by CTest (with the labels given). Tests run with the folder as working directory's neighbour data in
# DAIFUGO_TEST_DATA. The program's main puts the engine's registrations back after each case
# (tests/support/TestMain.cpp); a PURE program, one without the engine, has GoogleTest's own.
function(daifugo_test name dir)
  cmake_parse_arguments(ARG "PURE" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  if(ARG_PURE)
    set(main GTest::gtest_main)
  else()
    list(APPEND srcs ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
    set(main engine)
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${dir} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock ${main}
                                        daifugo_warnings)
  target_compile_definitions(${name} PRIVATE
    DAIFUGO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" DAIFUGO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  set(labels)
  if(ARG_LABELS)
    set(labels LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 ${labels})
  set_property(GLOBAL APPEND PROPERTY DAIFUGO_TEST_PROGRAMS "$<TARGET_FILE:${name}>")
endfunction()

# Writes the paths of every GoogleTest program made by daifugo_test, one a line, to FILE
# (scripts/shuffle.sh runs each of them once).
function(daifugo_write_test_programs file)
  get_property(programs GLOBAL PROPERTY DAIFUGO_TEST_PROGRAMS)
  list(JOIN programs "\n" lines)
  file(GENERATE OUTPUT ${file} CONTENT "${lines}\n")
endfunction()

# daifugo_bench(NAME FILE [DEPS dep...]): one Google Benchmark program.
function(daifugo_bench name file)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${file})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark daifugo_warnings)
endfunction()
