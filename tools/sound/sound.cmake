# Sounds: every effect as WAV and every tune as MP3, synthesised from tools/sound/recipes at build time.
set(ZARVA_SOUND_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZARVA_SOUND_OUT ${ZARVA_CONTENT_OUT}/sound)
find_program(ZARVA_LAME lame REQUIRED)
file(GLOB ZARVA_EFFECT_RECIPES CONFIGURE_DEPENDS ${ZARVA_SOUND_DIR}/recipes/effects/*.txt)
file(GLOB ZARVA_MUSIC_RECIPES CONFIGURE_DEPENDS ${ZARVA_SOUND_DIR}/recipes/music/*.txt)
set(ZARVA_SOUND_OUTPUTS)
# One command per sound, so they synthesise in parallel and a changed recipe rebuilds only its sound.
foreach(recipe IN LISTS ZARVA_EFFECT_RECIPES ZARVA_MUSIC_RECIPES)
  get_filename_component(name ${recipe} NAME_WE)
  if(recipe IN_LIST ZARVA_MUSIC_RECIPES)
    set(out ${ZARVA_SOUND_OUT}/${name}.mp3)
  else()
    set(out ${ZARVA_SOUND_OUT}/${name}.wav)
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E env LAME=${ZARVA_LAME} ${ZARVA_PYTHON} ${ZARVA_SOUND_DIR}/synth.py ${recipe} ${out}
    DEPENDS ${recipe} ${ZARVA_SOUND_DIR}/synth.py
    COMMENT "Synthesising ${name}"
    VERBATIM)
  list(APPEND ZARVA_SOUND_OUTPUTS ${out})
endforeach()
add_custom_target(sound DEPENDS ${ZARVA_SOUND_OUTPUTS})
add_dependencies(content sound)
