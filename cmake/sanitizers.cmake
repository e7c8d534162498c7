# One switch for the whole tree, so the plug-in and the test hosts that dlopen it agree.
if(TESSORK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot share a process with AddressSanitizer, so it is a build of its own.
if(TESSORK_TSAN)
  if(TESSORK_SANITIZE)
    message(FATAL_ERROR "TESSORK_TSAN and TESSORK_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=thread)
endif()

# Fuzz targets learn from the coverage of the code they drive, which sits in our libraries.
if(TESSORK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
