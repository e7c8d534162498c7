# Fails when a source includes a header its folder may not reach: a lower layer a higher one, the
# host library the framework around it, the renderer plug-in code, a benchmark test code. A rule
# is "dir|banned|banned...": an include line naming a banned piece fails unless it also names a
# piece marked "+", which that folder may reach all the same.
set(rules
  "plugins/common/dsp|clap/|imgui|X11/|GL/|tessork/|framework/"
  "plugins/tessork/core|clap/|imgui|X11/|GL/|framework/|tessork/ui|tessork/plugin"
  "plugins/common/ui|clap/|X11/|GL/|tessork/|framework/"
  "plugins/tessork/ui|clap/|X11/|GL/|framework/|tessork/plugin"
  "framework|tessork/|common/"
  # The seam knows no format; each front knows only its own; the product knows no format.
  "framework/plugin|clap/|vst3/|imgui|X11/|GL/"
  "framework/clap|framework/vst3"
  "framework/vst3|clap/|framework/clap"
  "plugins/tessork/plugin|clap/|vst3/|framework/clap|framework/vst3"
  "framework/clap_host|tessork/|common/|imgui|X11/|GL/|framework/clap/|framework/editor/"
  "framework/vst3_host|tessork/|common/|imgui|X11/|GL/|framework/vst3/|framework/editor/|+framework/vst3/interfaces/"
  # The renderer reaches plug-ins through the ABI alone (the extensions missing from the Debian
  # headers declared once, in the framework); its demo material uses the seeded test signals.
  "tools|tessork/|common/|framework/clap/|/tests/|+common/dsp/testing/|+framework/clap/ext_extra.h"
  "bench|/tests/")
set(failed "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts dir)
  set(banned "")
  set(allowed "")
  foreach(part IN LISTS parts)
    if(part MATCHES "^\\+(.*)")
      list(APPEND allowed "${CMAKE_MATCH_1}")
    else()
      list(APPEND banned "${part}")
    endif()
  endforeach()
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(f IN LISTS files)
    # Page tests drive the page through the framework's windowless driver.
    if(dir MATCHES "/ui$" AND f MATCHES "/tests/")
      continue()
    endif()
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      # Engine tests run under the floating-point mode the framework gives every plug-in.
      if(f MATCHES "/tests/" AND line MATCHES "framework/plugin/fpu_guard\\.h")
        continue()
      endif()
      set(exempt FALSE)
      foreach(piece IN LISTS allowed)
        string(FIND "${line}" "${piece}" at)
        if(NOT at EQUAL -1)
          set(exempt TRUE)
        endif()
      endforeach()
      if(exempt)
        continue()
      endif()
      foreach(piece IN LISTS banned)
        string(FIND "${line}" "${piece}" at)
        if(NOT at EQUAL -1)
          string(APPEND failed "${f}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "layering broken:\n${failed}")
endif()
message(STATUS "layering ok")
