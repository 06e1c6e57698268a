# Who answers for the program and under which licence. The maintainer's name and address and the
# homepage are read from debian/control, so the package, the About and information windows and the
# metainfo name the same ones.
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/control vt_maintainer REGEX "^Maintainer:")
if(NOT vt_maintainer MATCHES "^Maintainer: *([^<]*[^< ]) *<([^>]+)>$")
  message(FATAL_ERROR "debian/control names no maintainer as \"Name <address>\": ${vt_maintainer}")
endif()
set(VT_CONTACT_NAME "${CMAKE_MATCH_1}")
set(VT_CONTACT_ADDRESS "${CMAKE_MATCH_2}")
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/control vt_homepage REGEX "^Homepage:")
string(REGEX REPLACE "^Homepage: *" "" VT_HOMEPAGE "${vt_homepage}")
# SPDX form; debian/copyright states it as GPL-3+.
set(VT_LICENSE "GPL-3.0-or-later")
# The AppStream id: the desktop file and the metainfo are named after it.
set(VT_APP_ID "org.veltrane.assistant")
set(VT_LICENSE_NAME "GNU General Public License, version 3 or later")
