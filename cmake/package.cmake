# Installing the game (`cmake --install`, DESTDIR honoured) and packing it as a .deb (`cpack -G DEB`).
# The installed executable finds its resources at ../share/games/zarva-dungeon from its own place.
set(ZARVA_APP_ID example.zarvadungeon.ZarvaDungeon)
set(ZARVA_PKG_OUT ${CMAKE_BINARY_DIR}/package)

install(TARGETS zarva RUNTIME DESTINATION ${ZARVA_BINDIR})
install(TARGETS zarva-window zarva-http LIBRARY DESTINATION ${ZARVA_MODULE_SUBDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/content/ DESTINATION ${ZARVA_DATA_SUBDIR})
# The same resources as one archive, as a phone's package carries them (zarva --resources reads it too).
install(FILES ${CMAKE_BINARY_DIR}/zarva-content.zip DESTINATION ${CMAKE_INSTALL_DATADIR}/games)
install(FILES packaging/zarva-dungeon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon in the hicolor theme's sizes, and the window's own in the resources, drawn from the game's
# pixel art.
add_custom_command(
  OUTPUT ${ZARVA_PKG_OUT}/icons/256x256/apps/zarva-dungeon.png ${CMAKE_BINARY_DIR}/content/icon/zarva-dungeon.png
  COMMAND ${ZARVA_PYTHON} ${CMAKE_SOURCE_DIR}/tools/art/icon.py ${ZARVA_PKG_OUT}/icons ${CMAKE_BINARY_DIR}/content
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/icon.py ${CMAKE_SOURCE_DIR}/tools/art/chars.py
          ${CMAKE_SOURCE_DIR}/tools/art/items.py
  COMMENT "Drawing the desktop icon"
  VERBATIM)

# The man page, from --help and --version; gzip -n keeps the package reproducible.
find_program(ZARVA_HELP2MAN help2man)
if(ZARVA_HELP2MAN)
  add_custom_command(
    OUTPUT ${ZARVA_PKG_OUT}/zarva.6.gz
    COMMAND ${ZARVA_HELP2MAN} --no-info --section=6 --include=${CMAKE_SOURCE_DIR}/packaging/zarva.h2m
            --output=${ZARVA_PKG_OUT}/zarva.6 $<TARGET_FILE:zarva>
    COMMAND gzip -9nf ${ZARVA_PKG_OUT}/zarva.6
    DEPENDS zarva ${CMAKE_SOURCE_DIR}/packaging/zarva.h2m
    COMMENT "Writing the man page"
    VERBATIM)
  set(ZARVA_MAN ${ZARVA_PKG_OUT}/zarva.6.gz)
  install(FILES ${ZARVA_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found: no man page is installed (scripts/setup installs it)")
endif()
add_custom_target(icon DEPENDS ${ZARVA_PKG_OUT}/icons/256x256/apps/zarva-dungeon.png)
add_dependencies(content icon)
add_custom_target(package-files ALL DEPENDS ${ZARVA_MAN})
install(DIRECTORY ${ZARVA_PKG_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

configure_file(packaging/${ZARVA_APP_ID}.metainfo.xml.in ${ZARVA_PKG_OUT}/${ZARVA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ZARVA_PKG_OUT}/${ZARVA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian's documentation files: the copyright and a compressed changelog.
configure_file(packaging/changelog.in ${ZARVA_PKG_OUT}/changelog @ONLY)
add_custom_command(
  OUTPUT ${ZARVA_PKG_OUT}/changelog.gz
  COMMAND gzip -9nkf ${ZARVA_PKG_OUT}/changelog
  DEPENDS ${ZARVA_PKG_OUT}/changelog
  VERBATIM)
add_custom_target(package-changelog ALL DEPENDS ${ZARVA_PKG_OUT}/changelog.gz)
install(FILES packaging/copyright ${ZARVA_PKG_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zarva-dungeon)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarva-dungeon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Zarva Dungeon developers <developers@zarva-dungeon.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle-exploration game in a great railway station")
set(CPACK_PACKAGE_DESCRIPTION "Walk a great railway station cell by cell: push blocks,
press floor switches, solve light, lights-out, sliding and colour
puzzles, open ticket gates and locked doors, keep clear of ghosts,
mice and spike traps, and check in the station's exits on the way to
a legendary statue.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the game asks fontconfig for (a Latin one, a Japanese one; the game ships a fallback for
# Japanese) and the opener of web pages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-noto-cjk | fonts-ipafont-gothic, xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://zarva-dungeon.example/)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
