# Interface targets that every Scrib target links: warnings and sanitizer flags live here
# once instead of being repeated per folder.
add_library(scrib_warnings INTERFACE)
target_compile_options(scrib_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wpedantic -Wimplicit-fallthrough)
if(SCRIB_WARNINGS_AS_ERRORS)
  target_compile_options(scrib_warnings INTERFACE -Werror)
endif()

add_library(scrib_options INTERFACE)
target_compile_features(scrib_options INTERFACE cxx_std_20)
if(SCRIB_SANITIZE)
  target_compile_options(scrib_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(scrib_options INTERFACE -fsanitize=address,undefined)
endif()
if(SCRIB_FUZZ)
  # Instrument every library for coverage; the fuzz targets add -fsanitize=fuzzer themselves.
  # UBSan must stop the run: a recoverable report prints "runtime error" and the target exits 0.
  target_compile_options(scrib_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(scrib_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds the named folders; a folder that is listed but missing is a configuration error, so a
# typo or a forgotten move cannot silently drop a library or its tests.
function(scrib_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir}: listed folder has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# Settings files (machine.ini, user.ini) are QSettings INI files: top-level values under
# [General], subkeys as groups, e.g. "MAG/Disks/MAG_1995=1".
