# The version strings every program reports (scrib --version, scrib-tool --version, the about
# box), generated once into a header that the INTERFACE target scrib_version carries.
set(SCRIB_PRODUCT_NAME "Scrib")
set(SCRIB_PRODUCT_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
set(SCRIB_LEGAL_COPYRIGHT "Copyright (C) 2026 VELD. All rights reserved.")
set(SCRIB_SPECIAL_BUILD "" CACHE STRING "A special-build note shown in the about box and by --version (empty: none)")
configure_file(${CMAKE_CURRENT_LIST_DIR}/scrib_version.h.in ${CMAKE_BINARY_DIR}/generated/scrib_version.h @ONLY)
add_library(scrib_version INTERFACE)
target_include_directories(scrib_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
