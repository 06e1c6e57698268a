# Installing (cmake --install) in the layout of Debian's games: the program in games/, the tool in
# bin/ (its results writer in libexec/veltrane/), their manual pages in sections 6 and 1. debian/
# builds the Debian package from it (scripts/package); CPack's package target is a rough fallback
# for a machine without debhelper.
# The schema, rules and report layouts are compiled into the programs, so they need no data folder.
include(GNUInstallDirs)

set(VT_DESKTOP ${CMAKE_SOURCE_DIR}/data/desktop)
set(VT_GAMES_DIR games)
install(TARGETS veltrane RUNTIME DESTINATION ${VT_GAMES_DIR})
install(TARGETS vtdb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What `vtdb results` hands over to, where vtdb looks for it (tools/CMakeLists.txt).
install(TARGETS vtdb-results RUNTIME DESTINATION ${VT_RESULTS_HELPER_DIR})
install(FILES ${VT_DESKTOP}/icons/veltrane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${VT_DESKTOP}/icons/veltrane-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME veltrane.png)
endforeach()

# The metainfo and the manual pages name the release (debian/changelog's first version without
# its Debian parts), dated by its entry; the metainfo lists every release the changelog holds
# (cmake/version.cmake). The desktop entry and the metainfo are named after the AppStream id.
configure_file(${VT_DESKTOP}/veltrane.desktop ${CMAKE_BINARY_DIR}/desktop/${VT_APP_ID}.desktop COPYONLY)
configure_file(${VT_DESKTOP}/veltrane.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/${VT_APP_ID}.metainfo.xml @ONLY)
configure_file(${VT_DESKTOP}/veltrane.6.in ${CMAKE_BINARY_DIR}/desktop/veltrane.6 @ONLY)
configure_file(${VT_DESKTOP}/vtdb.1.in ${CMAKE_BINARY_DIR}/desktop/vtdb.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${VT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${VT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/desktop/veltrane.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/desktop/vtdb.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The fallback package takes its summary and description from debian/control, its one source.
file(READ ${CMAKE_SOURCE_DIR}/debian/control vt_control)
string(REGEX MATCH "\nDescription: ([^\n]*)\n((( [^\n]*)\n?)*)" vt_description "${vt_control}")
set(vt_summary "${CMAKE_MATCH_1}")
string(REGEX REPLACE "(^|\n) \\.?" "\\1" vt_long "${CMAKE_MATCH_2}")
string(STRIP "${vt_long}" vt_long)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrane)
# The package's version is debian/changelog's whole one, its epoch apart.
string(REGEX REPLACE "^[0-9]+:" "" CPACK_PACKAGE_VERSION "${VT_PACKAGE_VERSION}")
if(VT_PACKAGE_VERSION MATCHES "^([0-9]+):")
  set(CPACK_DEBIAN_PACKAGE_EPOCH ${CMAKE_MATCH_1})
endif()
set(CPACK_PACKAGE_CONTACT "${VT_CONTACT_NAME} <${VT_CONTACT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${vt_summary}")
set(CPACK_PACKAGE_DESCRIPTION "${vt_long}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VT_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Music and sounds play through GStreamer's plugins; without them the program runs silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
include(CPack)
