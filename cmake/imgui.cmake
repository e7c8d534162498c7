# Debian's Dear ImGui 1.86, linked statically (with the stb archive it needs for fonts) so a host
# machine needs no ImGui or stb library at run time. Only the framework's editor, the editor
# libraries, the plug-in and their tests link it.
if(WIN32)
  # Debian builds ImGui only for Linux: the Windows build compiles the same release from Debian's
  # source package (scripts/install-deps windows), with Debian's stb rasteriser as the Linux
  # library has it, so both draw the same glyphs.
  set(TESSORK_IMGUI_SOURCE ${CMAKE_SOURCE_DIR}/.deps/imgui-1.86 CACHE PATH "Dear ImGui 1.86 sources")
  tessork_require_sources("Dear ImGui" ${TESSORK_IMGUI_SOURCE} imgui.cpp)
  add_library(imgui STATIC
    ${TESSORK_IMGUI_SOURCE}/imgui.cpp
    ${TESSORK_IMGUI_SOURCE}/imgui_draw.cpp
    ${TESSORK_IMGUI_SOURCE}/imgui_tables.cpp
    ${TESSORK_IMGUI_SOURCE}/imgui_widgets.cpp
    ${TESSORK_IMGUI_SOURCE}/backends/imgui_impl_opengl3.cpp)
  target_include_directories(imgui SYSTEM PUBLIC ${TESSORK_IMGUI_SOURCE})
  target_include_directories(imgui SYSTEM PRIVATE ${TESSORK_LINUX_HEADERS})
  target_compile_definitions(imgui PRIVATE
    IMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>
    IMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>)
  return()
endif()

set(TESSORK_IMGUI_INCLUDE /usr/include/imgui CACHE PATH "Folder holding imgui.h")
find_library(TESSORK_IMGUI_ARCHIVE NAMES libimgui.a)
find_library(TESSORK_STB_ARCHIVE NAMES libstb.a)
if(NOT EXISTS ${TESSORK_IMGUI_INCLUDE}/imgui.h OR NOT TESSORK_IMGUI_ARCHIVE OR NOT TESSORK_STB_ARCHIVE)
  message(FATAL_ERROR "Dear ImGui 1.86 (libimgui-dev, libstb-dev) not found: run scripts/install-deps")
endif()
add_library(imgui INTERFACE)
target_include_directories(imgui SYSTEM INTERFACE ${TESSORK_IMGUI_INCLUDE})
target_link_libraries(imgui INTERFACE ${TESSORK_IMGUI_ARCHIVE} ${TESSORK_STB_ARCHIVE} ${CMAKE_DL_LIBS})
