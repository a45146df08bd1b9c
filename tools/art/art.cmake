# Pictures: the shared sprite sheet and the plain image files, drawn from tools/art at build time.
set(ZARVA_ART_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB ZARVA_ART_SOURCES CONFIGURE_DEPENDS ${ZARVA_ART_DIR}/*.py ${ZARVA_ART_DIR}/frames/*.txt)
execute_process(
  COMMAND ${ZARVA_PYTHON} ${ZARVA_ART_DIR}/build_art.py --outputs
  OUTPUT_VARIABLE ZARVA_ART_NAMES OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
# The list of plain files lives in these; re-list when they change.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${ZARVA_ART_DIR}/build_art.py ${ZARVA_ART_DIR}/screens.py ${ZARVA_ART_DIR}/ui.py ${ZARVA_ART_DIR}/maker.py)
list(TRANSFORM ZARVA_ART_NAMES PREPEND ${ZARVA_CONTENT_OUT}/ OUTPUT_VARIABLE ZARVA_ART_OUTPUTS)
add_custom_command(
  OUTPUT ${ZARVA_ART_OUTPUTS}
  COMMAND ${ZARVA_PYTHON} ${ZARVA_ART_DIR}/build_art.py ${ZARVA_CONTENT_OUT}
  DEPENDS ${ZARVA_ART_SOURCES}
  COMMENT "Drawing the sprite sheet and images"
  VERBATIM)
add_custom_target(art DEPENDS ${ZARVA_ART_OUTPUTS})
add_dependencies(content art)
# The contact sheet of every frame, for reviewing art changes: `ninja contact-sheet`, then commit the PNG.
add_custom_target(contact-sheet
  COMMAND ${ZARVA_PYTHON} ${ZARVA_ART_DIR}/contact_sheet.py ${CMAKE_SOURCE_DIR}/docs/shots/contact-sheet.png
  DEPENDS ${ZARVA_ART_SOURCES}
  VERBATIM)
