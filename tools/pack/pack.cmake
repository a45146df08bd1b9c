# The resource root packed as one zip archive (zarva-content.zip at the top of the build folder): what a
# phone's package carries and `zarva --resources` also reads in place. Packed after every content build;
# rewritten only when its bytes change.
set(ZARVA_CONTENT_ZIP ${CMAKE_BINARY_DIR}/zarva-content.zip)
add_custom_target(content-zip ALL
  COMMAND ${ZARVA_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/pack/pack_content.py ${ZARVA_CONTENT_OUT} ${ZARVA_CONTENT_ZIP}
  BYPRODUCTS ${ZARVA_CONTENT_ZIP}
  COMMENT "Packing the content into zarva-content.zip"
  VERBATIM)
add_dependencies(content-zip content)
