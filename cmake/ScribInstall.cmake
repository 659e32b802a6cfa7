# Installation (cmake --install build --prefix P) and the Debian package (cpack -G DEB):
#   P/bin/scrib, P/bin/scrib-tool          the programs (and the scrib-tool-render, -sample, -print, -ocr parts)
#   P/lib/scrib/modules/scrib-tool-*.so     the modules scrib-tool loads when a command needs them (settings,
#                                           collation, disc images); a folder below lib/scrib, so the package
#                                           puts no library where the linker looks and needs no ldconfig
#   P/lib/scrib/plugins/                    plug-ins (the Cite plug-in)
#   P/share/scrib/db/                       where an installed program looks for its catalogue
#   P/share/applications, icons, metainfo   the desktop entry, the program icon, AppStream data
#   P/share/man/man1                        scrib.1, scrib-tool.1 and the pages of scrib-tool-ocr, -print,
#                                           -render, -sample, compressed with gzip -9n
#   P/share/doc/scrib                       copyright, changelog.gz (Debian's formats; the package is native)
#   P/include/scrib/scrib_plugin.h          the plug-in SDK (plugin-sdk/CMakeLists.txt)
# The sample archive is not installed: `scrib-tool sample --out DIR` makes it anywhere.
include(GNUInstallDirs)
set(SCRIB_APP_ID org.veld.Scrib)

install(TARGETS scrib scrib-tool scrib-tool-render scrib-tool-sample scrib-tool-print scrib-tool-ocr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# fixed: scrib-tool looks beside itself (the build) and in <bin>/../lib/scrib/modules (an installation)
install(TARGETS scrib-tool-settings scrib-tool-collation scrib-tool-discimage LIBRARY DESTINATION lib/scrib/modules)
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

# Manual pages as Debian has them: gzip -9, without a name or time stamp in the header. The
# pages of the programs scrib-tool starts in its place come from one template.
find_program(SCRIB_GZIP gzip REQUIRED)
set(man_pages ${PROJECT_SOURCE_DIR}/data/man/scrib.1 ${PROJECT_SOURCE_DIR}/data/man/scrib-tool.1)
set(part_libraries_render "libtiff, libjpeg and the PNG writer")
set(part_libraries_sample "the page drawing and the image writers")
set(part_libraries_print "libtiff, libjpeg and zlib")
set(part_libraries_ocr "Tesseract")
foreach(PART render sample print ocr)
  string(TOUPPER ${PART} PART_UPPER)
  set(LIBRARIES "${part_libraries_${PART}}")
  configure_file(${PROJECT_SOURCE_DIR}/data/man/scrib-tool-part.1.in ${CMAKE_BINARY_DIR}/man/scrib-tool-${PART}.1 @ONLY)
  list(APPEND man_pages ${CMAKE_BINARY_DIR}/man/scrib-tool-${PART}.1)
endforeach()
set(man_gz)
foreach(page IN LISTS man_pages)
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${name}.gz
    COMMAND ${SCRIB_GZIP} -9nc ${page} > ${CMAKE_BINARY_DIR}/man/${name}.gz
    DEPENDS ${page} VERBATIM)
  list(APPEND man_gz ${CMAKE_BINARY_DIR}/man/${name}.gz)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${SCRIB_GZIP} -9nc ${CMAKE_BINARY_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog VERBATIM)
add_custom_target(scrib_install_docs ALL DEPENDS ${man_gz} ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/scrib)

set(CPACK_PACKAGE_NAME scrib)
set(CPACK_PACKAGE_VENDOR "VELD")
set(CPACK_PACKAGE_VERSION ${SCRIB_PRODUCT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer of a magazine archive: search the catalogue, read the scanned pages")
set(CPACK_PACKAGE_DESCRIPTION "Scrib reads the archive of a magazine publisher: the catalogue of every\n\
article (title, author, call sign, column, issue and pages) and the scanned\n\
pages on the archive's discs. Search the catalogue by title words, years,\n\
month, column and author; sort and print the results; browse publications,\n\
years, issues and articles; read the pages at any zoom; print articles at\n\
their true size or into PDF files; and search inside the pages once\n\
scrib-tool ocr has recognised them.\n\
.\n\
scrib-tool builds, inspects and searches catalogues from the command line,\n\
renders and prints pages, and writes a sample archive to try the viewer with.")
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
