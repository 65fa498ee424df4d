# Installing the show as a Linux program (cmake --install, honouring the prefix and DESTDIR; the
# GNUInstallDirs layout) and packaging it as a .deb (cpack -G DEB). Included by the top-level
# CMakeLists.txt once the program's target exists.
#
#   bin/quillon                                   the program
#   share/quillon/sfx/wb-quillon.mp3              its soundtrack, found from bin/ (QUILLON_DATA_FROM_PROGRAM)
#   share/applications/<id>.desktop               the desktop entry
#   share/icons/hicolor/NxN/apps/<id>.png, scalable/apps/<id>.svg   the generated icon
#   share/metainfo/<id>.metainfo.xml              AppStream data
#   share/man/man6/quillon.6.gz                   the manual
#   share/doc/quillon/                            README.md, copyright (the LICENSE), changelog.gz
#   share/lintian/overrides/quillon               what lintian is told to accept, and why

# The one application id: desktop entry, icon, metainfo, all under this name.
set(QUILLON_APP_ID invalid.demoscene.kestrel.quillon)
set(QUILLON_HOMEPAGE "https://kestrel.demoscene.invalid/quillon/")
set(QUILLON_MAINTAINER "KESTREL <quillon@kestrel.demoscene.invalid>")

set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)
execute_process(COMMAND date -u -R -d "${QUILLON_RELEASE_DATE} 12:00" OUTPUT_VARIABLE QUILLON_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${packaging}/quillon.desktop.in ${generated}/${QUILLON_APP_ID}.desktop @ONLY)
configure_file(${packaging}/quillon.metainfo.xml.in ${generated}/${QUILLON_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/quillon.6.in ${generated}/quillon.6 @ONLY)
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)

# Manuals and changelogs are kept compressed (gzip -n: the same bytes on every build).
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(name quillon.6 changelog)
  add_custom_command(OUTPUT ${generated}/${name}.gz
                     COMMAND ${GZIP_PROGRAM} -9nkf ${generated}/${name}
                     COMMAND ${CMAKE_COMMAND} -E touch ${generated}/${name}.gz  # gzip keeps the input's time
                     DEPENDS ${generated}/${name} VERBATIM)
endforeach()
add_custom_target(install_files ALL DEPENDS ${generated}/quillon.6.gz ${generated}/changelog.gz)

# Installed programs resolve every symbol at start and keep their relocations read-only after it.
target_link_options(quillon PRIVATE LINKER:-z,relro,-z,now)
install(TARGETS quillon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/sfx/wb-quillon.mp3 DESTINATION ${CMAKE_INSTALL_DATADIR}/quillon/sfx)
install(FILES ${generated}/${QUILLON_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS QUILLON_ICON_SIZES)
  install(FILES ${QUILLON_ICON_DIR}/quillon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUILLON_APP_ID}.png)
endforeach()
install(FILES ${QUILLON_ICON_DIR}/quillon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUILLON_APP_ID}.svg)
install(FILES ${generated}/${QUILLON_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated}/quillon.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillon)

# cpack -G DEB: quillon_<version>_<arch>.deb for /usr, its run-time libraries found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR KESTREL)
set(CPACK_PACKAGE_CONTACT "${QUILLON_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual show by KESTREL")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION video)  # a show to watch; the games section is for /usr/games
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUILLON_HOMEPAGE}")
# The extended description: paragraphs of plain text (CPack indents them for the control file).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillon is a real-time show: about seven and a quarter minutes of 3D and
2D scenes (a cave flight, a moonlit cemetery, a picture gallery, a haunted
tower, embossed water, a rain of glyphs, a city at night and the credits)
beside a soundtrack of its own, drawn as you watch by its own multithreaded
software renderer.

It plays in a window or full screen, and without a display records itself
to a video file (H.264 and AAC) or to PNG pictures.")
include(CPack)
