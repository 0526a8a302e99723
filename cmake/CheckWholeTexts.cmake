# ctest helper (cmake -P): fails when a Japanese text is cut into adjacent string literals on
# separate lines, so that every message can be found whole by searching the sources for it.
#   -DSCAN=dir;dir  the folders whose .h and .cpp files are read
# A cut is a literal that ends, or a following literal that starts, with a byte outside
# printable ASCII. clang-format keeps such texts whole (BreakStringLiterals: false).
set(outside "[^ -~\t\r\n]")
set(cut_after "${outside}\"[ \t]*\r?\n[ \t]*\"")
set(cut_before "\"[ \t]*\r?\n[ \t]*\"${outside}")
set(found "")
foreach(dir IN LISTS SCAN)
  file(GLOB_RECURSE files "${dir}/*.h" "${dir}/*.cpp")
  foreach(file IN LISTS files)
    file(READ ${file} text)
    if(text MATCHES "${cut_after}" OR text MATCHES "${cut_before}")
      list(APPEND found "${file}")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " listed)
  message(FATAL_ERROR "texts cut into literals on separate lines:\n  ${listed}")
endif()
