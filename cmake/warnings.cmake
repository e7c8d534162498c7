# Warnings as errors for our own code only; third-party headers come in as SYSTEM.
add_library(tessork_warnings INTERFACE)
target_compile_options(tessork_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Werror)
