# Mirador, the IIIF viewer that a published site opens its issues in: its npm package's UMD
# bundle (dist/mirador.min.js) and licence (Apache-2.0), fetched by the build with npm and
# checked against the integrity the registry records for the package. Nothing of it is kept in
# the repository; it lands beside the programs (build/bin/mirador/) and is installed under
# share/scrib/mirador, from where scrib-tool publish copies it into each site.
option(SCRIB_FETCH_MIRADOR "Fetch Mirador's npm package for scrib-tool publish" ON)
set(SCRIB_MIRADOR_VERSION 4.0.0)
set(SCRIB_MIRADOR_INTEGRITY
    "sha512-uWsE9e2oqSc/lUu+vVwDGhTsycuhGsfZ2KfX6CLfXiT3wgGy6qT9+q5M3V9Zz72hkdIgsJugKesaowmRtYmvrA==")
if(SCRIB_FETCH_MIRADOR)
  find_program(SCRIB_NPM npm REQUIRED)
  find_program(SCRIB_NODE node REQUIRED)
  set(mirador_dir ${CMAKE_BINARY_DIR}/bin/mirador)
  add_custom_command(
    OUTPUT ${mirador_dir}/mirador.min.js ${mirador_dir}/LICENSE
    COMMAND ${CMAKE_COMMAND} -DNPM=${SCRIB_NPM} -DNODE=${SCRIB_NODE} -DVERSION=${SCRIB_MIRADOR_VERSION}
            -DINTEGRITY=${SCRIB_MIRADOR_INTEGRITY} -DWORK=${CMAKE_BINARY_DIR}/mirador-package -DOUT=${mirador_dir}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/fetch_mirador.cmake
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fetch_mirador.cmake
    COMMENT "Fetching Mirador ${SCRIB_MIRADOR_VERSION} from npm"
    VERBATIM)
  add_custom_target(mirador ALL DEPENDS ${mirador_dir}/mirador.min.js)
  add_dependencies(scrib-tool-publish mirador)
  include(GNUInstallDirs)
  install(FILES ${mirador_dir}/mirador.min.js ${mirador_dir}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/scrib/mirador)
endif()
