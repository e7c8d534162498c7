# Fails when a source of a lower layer includes a header of a higher one.
set(rules
  "plugins/common/dsp|clap/|imgui|X11/|GL/|tessork/|framework/"
  "plugins/tessork/core|clap/|imgui|X11/|GL/|framework/|tessork/ui|tessork/plugin"
  "plugins/common/ui|clap/|X11/|GL/|tessork/|framework/"
  "plugins/tessork/ui|clap/|X11/|GL/|framework/|tessork/plugin"
  "framework|tessork/|common/")
set(failed "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts dir)
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(f IN LISTS files)
    # Page tests drive the page through the framework's windowless driver.
    if(dir MATCHES "/ui$" AND f MATCHES "/tests/")
      continue()
    endif()
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      foreach(banned IN LISTS parts)
        string(FIND "${line}" "${banned}" at)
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
