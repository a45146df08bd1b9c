# The committed maps and their tilesets, checked against their sources and copied into ${ZARVA_CONTENT_OUT}.
set(MAPS_TOOL ${CMAKE_CURRENT_LIST_DIR})
set(MAPS_OUT ${ZARVA_CONTENT_OUT}/map-2x)
file(GLOB MAPS_SOURCES CONFIGURE_DEPENDS ${MAPS_TOOL}/src/*.txt)
file(GLOB MAPS_COMMITTED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/map-2x/*.tmx
     ${CMAKE_SOURCE_DIR}/content/map-2x/*.tsx ${CMAKE_SOURCE_DIR}/content/map-2x/*.png)

# A committed map or tileset that no longer holds what its source gives fails the build instead of shipping
# stale. Maps are compared by content, so one saved again by Tiled passes.
set(MAPS_STAMP ${CMAKE_CURRENT_BINARY_DIR}/maps.stamp)
add_custom_command(OUTPUT ${MAPS_STAMP}
  COMMAND ${ZARVA_PYTHON} ${MAPS_TOOL}/gen_tiles.py --check ${CMAKE_SOURCE_DIR}/content/map-2x
  COMMAND ${ZARVA_PYTHON} ${MAPS_TOOL}/build_maps.py --check --src ${MAPS_TOOL}/src
          --out ${CMAKE_SOURCE_DIR}/content/map-2x
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MAPS_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${MAPS_COMMITTED} ${MAPS_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${MAPS_STAMP}
  DEPENDS ${MAPS_TOOL}/build_maps.py ${MAPS_TOOL}/tmx_content.py ${MAPS_TOOL}/decor.py ${MAPS_TOOL}/tiles.py
          ${MAPS_TOOL}/gen_tiles.py ${MAPS_SOURCES} ${MAPS_COMMITTED}
  COMMENT "Checking and copying the station maps and tilesets")

# The map makers' templates, which maps made in Tiled refer to (../tiled/templates/*.tx); their pictures are
# the pieces beside the maps.
file(GLOB MAPS_TEMPLATES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/tiled/templates/*.tx)
set(MAPS_TEMPLATES_STAMP ${CMAKE_CURRENT_BINARY_DIR}/map-templates.stamp)
add_custom_command(OUTPUT ${MAPS_TEMPLATES_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZARVA_CONTENT_OUT}/tiled/templates
  COMMAND ${CMAKE_COMMAND} -E copy ${MAPS_TEMPLATES} ${ZARVA_CONTENT_OUT}/tiled/templates
  COMMAND ${CMAKE_COMMAND} -E touch ${MAPS_TEMPLATES_STAMP}
  DEPENDS ${MAPS_TEMPLATES}
  COMMENT "Copying the map templates")

add_custom_target(maps DEPENDS ${MAPS_STAMP} ${MAPS_TEMPLATES_STAMP})
add_dependencies(content maps)
