# Plug-in modules: <name>.so, by default in bin/plugins beside the viewer.
# scrib_add_plugin(NAME SOURCES... [LIBS...] [OUTPUT_DIR dir]) : one plug-in module. Those in
# bin/plugins are listed in the global property SCRIB_PLUGINS (the `plugins` target builds them).
function(scrib_add_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin/plugins)
    set_property(GLOBAL APPEND PROPERTY SCRIB_PLUGINS ${name})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
                                           CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE scrib_plugin_sdk ${ARG_LIBS} scrib_warnings scrib_options)
endfunction()
