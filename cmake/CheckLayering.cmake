# ctest helper (cmake -P) that checks the layering stays enforced by include roots.
#   -DCOMPILER=c++ -DDIRS=dir;dir -DHEADER=folder/File.h -DEXPECT=found|missing -DWORK=dir
#     compiles a file holding only that include with those include directories: "found"
#     must compile, "missing" must fail because the header is not on the path.
#   -DSCAN=dir  fails on any include that climbs out of its folder ("../"), which would get
#     round the include roots.
if(SCAN)
  file(GLOB_RECURSE files "${SCAN}/*.h" "${SCAN}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS ${file} climbs REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
    if(climbs)
      message(FATAL_ERROR "${file}: ${climbs}")
    endif()
  endforeach()
  return()
endif()

file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/probe.cpp "#include \"${HEADER}\"\n")
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS DIRS)
  list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${WORK}/probe.cpp
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "found" AND NOT result EQUAL 0)
  message(FATAL_ERROR "${HEADER} should be visible:\n${out}")
endif()
if(EXPECT STREQUAL "missing")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} is visible to a library that does not link its folder")
  endif()
  if(NOT out MATCHES "No such file|file not found")
    message(FATAL_ERROR "${HEADER} failed for another reason:\n${out}")
  endif()
endif()
