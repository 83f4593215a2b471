# cmake --install: the game binary, its data folder, the desktop entry, AppStream metadata, the
# generated icons and the man page (the catalogues install from po/), laid out by GNUInstallDirs. Every path is relative to the
# prefix, and the binary finds its data relative to itself, so the installed tree can be moved.

# NOTE: the application id names the desktop file, the metainfo file and the icons; the defaults
# below are placeholders under the reserved .example domain until the game has a home of its own.
set(SKORVANE_APP_ID "example.skorvane.kalvendrith" CACHE STRING "AppStream id of the game (reverse DNS)")
set(SKORVANE_HOMEPAGE "https://skorvane.example/" CACHE STRING "Home page named in the AppStream metadata")
set(SKORVANE_SCREENSHOT_URL "${SKORVANE_HOMEPAGE}screenshots/" CACHE STRING
  "Where dist/screenshots/*.png are published, ending with a slash")
# Sizes the generator draws (tools/assetgen/art/icons.cpp); each becomes a hicolor icon.
set(SKORVANE_ICON_SIZES 16 32 48 64 128 256)

set(DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(SKORVANE_FULL_DATADIR ${CMAKE_INSTALL_PREFIX}/${SKORVANE_INSTALL_DATADIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/skorvane.desktop.in ${DIST_DIR}/${SKORVANE_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/skorvane.metainfo.xml.in ${DIST_DIR}/${SKORVANE_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/skorvane.6.in ${DIST_DIR}/skorvane.6 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/skorvane.mime.xml.in ${DIST_DIR}/${SKORVANE_APP_ID}.xml @ONLY)

install(TARGETS skorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The configuration as generated, not build/game/config.ini, which a game run there rewrites.
install(FILES ${DIST_DIR}/config.ini DESTINATION ${SKORVANE_INSTALL_DATADIR})
install(DIRECTORY ${GAME_DIR}/Data ${GAME_DIR}/Gfx ${GAME_DIR}/Level ${GAME_DIR}/Enm ${GAME_DIR}/Music
  DESTINATION ${SKORVANE_INSTALL_DATADIR})
install(FILES ${DIST_DIR}/${SKORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DIST_DIR}/${SKORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS SKORVANE_ICON_SIZES)
  install(FILES ${DIST_DIR}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${SKORVANE_APP_ID}.png)
  # Replay files show the game's emblem too.
  install(FILES ${DIST_DIR}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes
    RENAME application-x-skorvane-replay.png)
endforeach()
# The replay files' MIME type (*.skvreplay), for the desktop entry's %f.
install(FILES ${DIST_DIR}/${SKORVANE_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${DIST_DIR}/skorvane.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
