# AddressSanitizer + UndefinedBehaviorSanitizer for the CI sanitizer build (DAIFUGO_SANITIZE=ON).
if(DAIFUGO_SANITIZE)
  set(DAIFUGO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                              -fno-sanitize-recover=undefined)
  add_compile_options(${DAIFUGO_SANITIZER_FLAGS})
  add_link_options(${DAIFUGO_SANITIZER_FLAGS})
  add_compile_definitions(DAIFUGO_SANITIZED=1)
endif()
