# Station tilesets drawn at build time beside copies of the committed maps, so ${ZARVA_CONTENT_OUT} opens in Tiled.
set(MAPS_TOOL ${CMAKE_CURRENT_LIST_DIR})
set(MAPS_OUT ${ZARVA_CONTENT_OUT}/map-2x)
file(GLOB MAPS_SOURCES CONFIGURE_DEPENDS ${MAPS_TOOL}/src/*.txt)
file(GLOB MAPS_COMMITTED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/map-2x/*.tmx ${CMAKE_SOURCE_DIR}/content/map-2x/*.tsx)
set(MAPS_PNGS ${MAPS_OUT}/station.png ${MAPS_OUT}/collision.png ${MAPS_OUT}/worldmap.png)

add_custom_command(OUTPUT ${MAPS_PNGS}
  COMMAND ${ZARVA_PYTHON} ${MAPS_TOOL}/gen_tiles.py ${MAPS_OUT}
  DEPENDS ${MAPS_TOOL}/gen_tiles.py ${MAPS_TOOL}/tiles.py
  COMMENT "Drawing the station tilesets")

# A committed map that no longer matches its source fails the build instead of shipping stale.
set(MAPS_STAMP ${CMAKE_CURRENT_BINARY_DIR}/maps.stamp)
add_custom_command(OUTPUT ${MAPS_STAMP}
  COMMAND ${ZARVA_PYTHON} ${MAPS_TOOL}/build_maps.py --check --src ${MAPS_TOOL}/src
          --out ${CMAKE_SOURCE_DIR}/content/map-2x
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MAPS_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${MAPS_COMMITTED} ${MAPS_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${MAPS_STAMP}
  DEPENDS ${MAPS_TOOL}/build_maps.py ${MAPS_TOOL}/decor.py ${MAPS_TOOL}/tiles.py ${MAPS_SOURCES} ${MAPS_COMMITTED}
  COMMENT "Checking and copying the station maps")

add_custom_target(maps DEPENDS ${MAPS_PNGS} ${MAPS_STAMP})
add_dependencies(content maps)
