# Every target of ours compiles with warnings as errors.
add_library(daifugo_warnings INTERFACE)
target_compile_options(daifugo_warnings INTERFACE -Wall -Wextra -Werror)
