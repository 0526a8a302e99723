# ctest helper (cmake -P) for what must or must not compile.
#   -DCOMPILER=c++ -DDIRS=dir;dir -DWORK=dir -DEXPECT=compiles|fails [-DMATCH=regex]
#   [-DDEFINE=NAME] and -DHEADER=folder/File.h (a file holding only that include) or
#   -DSOURCE=file: compiles with those include directories (and NAME defined); "fails" must
#   fail with MATCH in the errors.
#   -DSCAN=dir  fails on any include that climbs out of its folder ("../"), which would get
#     round the libraries' include roots.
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

if(HEADER)
  file(MAKE_DIRECTORY ${WORK})
  set(SOURCE ${WORK}/probe.cpp)
  file(WRITE ${SOURCE} "#include \"${HEADER}\"\n")
endif()
set(flags -std=c++20 -fsyntax-only)
if(DEFINE)
  list(APPEND flags -D${DEFINE})
endif()
foreach(dir IN LISTS DIRS)
  list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${SOURCE}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "compiles" AND NOT result EQUAL 0)
  message(FATAL_ERROR "${SOURCE} should compile:\n${out}")
endif()
if(EXPECT STREQUAL "fails")
  if(result EQUAL 0)
    message(FATAL_ERROR "${SOURCE} compiled, but must not")
  endif()
  if(NOT out MATCHES "${MATCH}")
    message(FATAL_ERROR "${SOURCE} failed for another reason:\n${out}")
  endif()
endif()
