# CLAP 1.1 headers as Debian ships them (dpf-source); the extensions they lack are declared in
# framework/clap/ext_extra.h. Only framework, plug-in and host targets link this.
set(TESSORK_CLAP_INCLUDE /usr/share/dpf/distrho/src CACHE PATH "Folder holding clap/entry.h")
if(NOT EXISTS ${TESSORK_CLAP_INCLUDE}/clap/entry.h)
  message(FATAL_ERROR "CLAP headers not found in ${TESSORK_CLAP_INCLUDE}: run scripts/install-deps")
endif()
add_library(clap_headers INTERFACE)
target_include_directories(clap_headers SYSTEM INTERFACE ${TESSORK_CLAP_INCLUDE})
