# The game's own fallback face: the characters of the game's texts, cut from Debian's IPA Gothic, with its
# licence, in ${ZARVA_CONTENT_OUT}/fonts (found after every installed face, so Japanese never shows as boxes).
set(ZARVA_FONTS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZARVA_FALLBACK_SOURCE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH
  "the Japanese Gothic face the fallback face is cut from")
set(ZARVA_FALLBACK_LICENCE /usr/share/doc/fonts-ipafont-gothic/copyright CACHE FILEPATH
  "the Debian copyright file holding that face's licence")
execute_process(COMMAND ${ZARVA_PYTHON} -c "import fontTools" RESULT_VARIABLE ZARVA_NO_FONTTOOLS
  OUTPUT_QUIET ERROR_QUIET)
if(ZARVA_NO_FONTTOOLS OR NOT EXISTS ${ZARVA_FALLBACK_SOURCE} OR NOT EXISTS ${ZARVA_FALLBACK_LICENCE})
  message(FATAL_ERROR "The fallback face needs ${ZARVA_FALLBACK_SOURCE}, its licence and Python's fontTools "
    "(scripts/setup installs fonts-ipafont-gothic and python3-fonttools)")
endif()
set(ZARVA_TEXT_FOLDERS ${CMAKE_SOURCE_DIR}/module ${CMAKE_SOURCE_DIR}/host ${CMAKE_SOURCE_DIR}/content/map-2x)
file(GLOB_RECURSE ZARVA_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/module/*.cpp
  ${CMAKE_SOURCE_DIR}/module/*.h ${CMAKE_SOURCE_DIR}/host/*.cpp ${CMAKE_SOURCE_DIR}/host/*.h
  ${CMAKE_SOURCE_DIR}/content/map-2x/*.tmx ${CMAKE_SOURCE_DIR}/content/map-2x/*.tsx)
set(ZARVA_FALLBACK_FACE ${ZARVA_CONTENT_OUT}/fonts/zarva-fallback-gothic.ttf)
add_custom_command(
  OUTPUT ${ZARVA_FALLBACK_FACE} ${ZARVA_CONTENT_OUT}/fonts/LICENSE ${ZARVA_CONTENT_OUT}/fonts/README
  COMMAND ${ZARVA_PYTHON} ${ZARVA_FONTS_DIR}/subset.py --font ${ZARVA_FALLBACK_SOURCE}
          --licence ${ZARVA_FALLBACK_LICENCE} --out ${ZARVA_CONTENT_OUT}/fonts ${ZARVA_TEXT_FOLDERS}
  DEPENDS ${ZARVA_FONTS_DIR}/subset.py ${ZARVA_TEXT_SOURCES}
  COMMENT "Cutting the fallback face to the game's characters"
  VERBATIM)
add_custom_target(fonts DEPENDS ${ZARVA_FALLBACK_FACE})
add_dependencies(content fonts)
