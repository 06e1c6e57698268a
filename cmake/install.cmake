# Installing (cmake --install) and the Debian package (cpack -G DEB; scripts/package). The schema,
# rules and report layouts are compiled into the programs, so the programs need no data folder.
include(GNUInstallDirs)

set(VT_DESKTOP ${CMAKE_SOURCE_DIR}/data/desktop)
install(TARGETS veltrane vtdb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VT_DESKTOP}/veltrane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VT_DESKTOP}/icons/veltrane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${VT_DESKTOP}/icons/veltrane-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME veltrane.png)
endforeach()

# The metainfo and the manual pages carry the project's version.
set(VT_RELEASE_DATE 2026-12-19)
configure_file(${VT_DESKTOP}/veltrane.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/org.veltrane.Assistant.metainfo.xml @ONLY)
configure_file(${VT_DESKTOP}/veltrane.6.in ${CMAKE_BINARY_DIR}/desktop/veltrane.6 @ONLY)
configure_file(${VT_DESKTOP}/vtdb.1.in ${CMAKE_BINARY_DIR}/desktop/vtdb.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/org.veltrane.Assistant.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/desktop/veltrane.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/desktop/vtdb.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Veltrane Assistant <veltrane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Referee's assistant for campaigns of the space strategy wargame Veltrane")
set(CPACK_PACKAGE_DESCRIPTION
    "The referee (the Space Master) of a Veltrane campaign runs the whole campaign with it: galaxy, races, fleets,\n"
    "designs, shipyards, economy, research, the monthly turn, combat, maps and reports, in one password-protected\n"
    "game database, while each player views their own race behind its own password. vtdb makes, checks, advances\n"
    "and reads game folders from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Music and sounds play through GStreamer's plugins; without them the program runs silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
include(CPack)
