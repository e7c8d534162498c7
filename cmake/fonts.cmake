# The editor's fonts, embedded into the binary: Roboto Condensed Regular and Medium, which
# scripts/install-deps fetches into .deps/fonts, and Hack Regular from Debian's fonts-hack as the
# monospace face.
#
#   tessork_font_sources(<out_var>)
#
# appends the generated sources that define ui::font_data::{roboto_regular, roboto_medium,
# hack_regular} and their _size companions.
include(embed_binary)

set(TESSORK_FONT_DIR ${CMAKE_SOURCE_DIR}/.deps/fonts
    CACHE PATH "Folder holding RobotoCondensed_400Regular.ttf and RobotoCondensed_500Medium.ttf")
set(TESSORK_MONO_FONT /usr/share/fonts/truetype/hack/Hack-Regular.ttf
    CACHE FILEPATH "Hack Regular, the editor's monospace face")

function(tessork_font_sources out_var)
  set(fonts
    roboto_regular ${TESSORK_FONT_DIR}/RobotoCondensed_400Regular.ttf
    roboto_medium ${TESSORK_FONT_DIR}/RobotoCondensed_500Medium.ttf
    hack_regular ${TESSORK_MONO_FONT})
  set(sources ${${out_var}})
  while(fonts)
    list(POP_FRONT fonts symbol file)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "Font ${file} is missing: run scripts/install-deps "
                          "(or point TESSORK_FONT_DIR / TESSORK_MONO_FONT at the files)")
    endif()
    tessork_embed_binary(sources INPUT ${file} NAMESPACE ui::font_data SYMBOL ${symbol})
  endwhile()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
