# Installation (cmake --install build --prefix P) and the Debian package (cpack -G DEB):
#   P/bin/scrib, P/bin/scrib-tool          the programs (and the scrib-tool-render, -sample, -print, -ocr parts)
#   P/lib/scrib/                            scrib-tool's settings, collation and disc-image modules (and scrib-tool-render, scrib-tool-sample,
#                                           which scrib-tool starts for render and sample)
#   P/lib/scrib/scrib-tool-*.so             the modules scrib-tool loads when a command needs them
#   P/lib/scrib/plugins/                    plug-ins (the Cite plug-in)
#   P/share/scrib/db/                       where an installed program looks for its catalogue
#   P/share/scrib/mirador/                  Mirador's bundle and licence, which scrib-tool publish copies into a site
#   P/share/applications, icons, metainfo   the desktop entry, the program icon, AppStream data
#   P/share/man/man1                        scrib.1, scrib-tool.1
#   P/include/scrib/scrib_plugin.h          the plug-in SDK (plugin-sdk/CMakeLists.txt)
# The sample archive is not installed: `scrib-tool sample --out DIR` makes it anywhere.
include(GNUInstallDirs)
set(SCRIB_APP_ID org.veld.Scrib)

install(TARGETS scrib scrib-tool scrib-tool-render scrib-tool-sample scrib-tool-print scrib-tool-ocr scrib-tool-publish RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# fixed: scrib-tool looks beside itself (the build) and in <bin>/../lib/scrib (an installation)
install(TARGETS scrib-tool-settings scrib-tool-collation scrib-tool-discimage LIBRARY DESTINATION lib/scrib)
install(TARGETS cite LIBRARY DESTINATION lib/scrib/plugins) # fixed: the program looks in <bin>/../lib/scrib/plugins
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/scrib/db)
install(FILES ${PROJECT_SOURCE_DIR}/data/${SCRIB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${SCRIB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/src/resources/icons/scrib.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${SCRIB_APP_ID}.svg)
foreach(size 48 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/scrib.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${SCRIB_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/man/scrib.1 ${PROJECT_SOURCE_DIR}/data/man/scrib-tool.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME scrib)
set(CPACK_PACKAGE_VENDOR "VELD")
set(CPACK_PACKAGE_VERSION ${SCRIB_PRODUCT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer of a magazine archive: search the catalogue, read the scanned pages")
set(CPACK_PACKAGE_CONTACT "VELD <scrib@veld.invalid>")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The dependencies are the packages of the shared libraries actually linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# scrib-tool ocr reads the English language data of Tesseract (a data package, not a linked library).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS tesseract-ocr-eng)
# scrib-tool sample --images writes the sample discs as images with xorriso (--udf: genisoimage).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xorriso, genisoimage")
# Libraries loaded at run time, which no link check sees: Qt draws the SVG toolbar glyphs and
# icon through its SVG image plug-in, and the word indexer (mkdb, sample, ocr) loads the
# Snowball stemmer on first use.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libstemmer0d")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
