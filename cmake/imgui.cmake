# Debian's Dear ImGui 1.86, linked statically (with the stb archive it needs for fonts) so a host
# machine needs no ImGui or stb library at run time. Only the framework's editor, the editor
# libraries, the plug-in and their tests link it.
set(TESSORK_IMGUI_INCLUDE /usr/include/imgui CACHE PATH "Folder holding imgui.h")
find_library(TESSORK_IMGUI_ARCHIVE NAMES libimgui.a)
find_library(TESSORK_STB_ARCHIVE NAMES libstb.a)
if(NOT EXISTS ${TESSORK_IMGUI_INCLUDE}/imgui.h OR NOT TESSORK_IMGUI_ARCHIVE OR NOT TESSORK_STB_ARCHIVE)
  message(FATAL_ERROR "Dear ImGui 1.86 (libimgui-dev, libstb-dev) not found: run scripts/install-deps")
endif()
add_library(imgui INTERFACE)
target_include_directories(imgui SYSTEM INTERFACE ${TESSORK_IMGUI_INCLUDE})
target_link_libraries(imgui INTERFACE ${TESSORK_IMGUI_ARCHIVE} ${TESSORK_STB_ARCHIVE} ${CMAKE_DL_LIBS})
