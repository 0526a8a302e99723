# Runs daifugo-art a second time and compares every file with the build's asset folder, so
# a change that makes the output depend on timing, threads or memory shows up as a failure.
# -D TOOL=... -D DATA=... -D FONTS=... -D REFERENCE=... -D SCRATCH=...
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${TOOL} --data ${DATA} --fonts ${FONTS} --out ${SCRATCH} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "daifugo-art failed: ${rc}")
endif()
file(GLOB_RECURSE files RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "daifugo-art wrote nothing")
endif()
foreach(f IN LISTS files)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${f} ${REFERENCE}/${f}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "second run differs: ${f}")
  endif()
endforeach()
message(STATUS "${count} files identical")
file(REMOVE_RECURSE ${SCRATCH})
