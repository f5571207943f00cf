# The build step that makes the game's sound.dxg in the build directory from
# the synthesised pick-up sounds: beside the built game, which looks there
# when no "sound.dxg" is where it is started.
set(SOUND_WAV_DIR ${CMAKE_BINARY_DIR}/sound_wav)
set(SOUND_WAVS ${SOUND_WAV_DIR}/mag0.wav ${SOUND_WAV_DIR}/mag1.wav ${SOUND_WAV_DIR}/mag2.wav)
add_custom_command(OUTPUT ${SOUND_WAVS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_WAV_DIR}
  COMMAND reveriscape_synth ${SOUND_WAV_DIR}
  DEPENDS reveriscape_synth
  COMMENT "Synthesising the pick-up sounds")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sound.dxg
  COMMAND reveriscape_soundtool pack ${CMAKE_BINARY_DIR}/sound.dxg
          mag0=${SOUND_WAV_DIR}/mag0.wav mag1=${SOUND_WAV_DIR}/mag1.wav
          mag2=${SOUND_WAV_DIR}/mag2.wav
  DEPENDS reveriscape_soundtool ${SOUND_WAVS}
  COMMENT "Packing sound.dxg")
add_custom_target(reveriscape_sound_dxg ALL DEPENDS ${CMAKE_BINARY_DIR}/sound.dxg)
# The game target is made later at the top level; hook it up once it exists.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
  CALL add_dependencies reveriscape reveriscape_sound_dxg)
