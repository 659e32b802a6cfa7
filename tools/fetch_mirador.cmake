# cmake -DNPM= -DNODE= -DVERSION= -DINTEGRITY= -DWORK= -DOUT= -P fetch_mirador.cmake
# Packs mirador@VERSION with npm into WORK (npm's cache serves it again without the network),
# checks the tarball's SHA-512 against INTEGRITY, and copies its bundle and licence into OUT.
file(MAKE_DIRECTORY ${WORK} ${OUT})
set(tarball ${WORK}/mirador-${VERSION}.tgz)
if(NOT EXISTS ${tarball})
  execute_process(COMMAND ${NPM} pack mirador@${VERSION} --silent WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${tarball})
    message(FATAL_ERROR "npm pack mirador@${VERSION} failed (${rc}); configure with -DSCRIB_FETCH_MIRADOR=OFF to build without it")
  endif()
endif()
execute_process(
  COMMAND ${NODE} -e "process.stdout.write('sha512-'+require('crypto').createHash('sha512').update(require('fs').readFileSync(process.argv[1])).digest('base64'))" ${tarball}
  OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT actual STREQUAL INTEGRITY)
  file(REMOVE ${tarball})
  message(FATAL_ERROR "mirador-${VERSION}.tgz: integrity ${actual} is not the registry's ${INTEGRITY}; removed")
endif()
file(REMOVE_RECURSE ${WORK}/package)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf ${tarball} package/dist/mirador.min.js package/LICENSE
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mirador-${VERSION}.tgz: the bundle could not be unpacked")
endif()
file(COPY ${WORK}/package/dist/mirador.min.js ${WORK}/package/LICENSE DESTINATION ${OUT})
