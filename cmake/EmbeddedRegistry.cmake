# Embeds every assets/pictures/*.png under its file name (the catalogue
# name) and the overlay font, and has the embed tool write the registry
# that finds them.
file(GLOB PICTURE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/*.png)
set(picture_args "")
foreach(png IN LISTS PICTURE_FILES)
  get_filename_component(stem ${png} NAME_WE)
  string(MAKE_C_IDENTIFIER "picture_${stem}" sym)
  reveriscape_embed(${sym} ${png})
  list(APPEND picture_args "${stem}=${sym}")
endforeach()

find_file(REVERISCAPE_FONT DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts/dejavu
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)  # a file of the build machine, in any build
if(NOT REVERISCAPE_FONT)
  message(FATAL_ERROR "DejaVuSans.ttf not found: install Debian's fonts-dejavu-core")
endif()
reveriscape_embed(font_dejavu_sans ${REVERISCAPE_FONT})

set(REGISTRY ${CMAKE_BINARY_DIR}/embedded/registry.cpp)
add_custom_command(OUTPUT ${REGISTRY}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/embedded
  COMMAND reveriscape_embed_tool --registry ${REGISTRY} font_dejavu_sans ${picture_args}
  DEPENDS reveriscape_embed_tool
  COMMENT "Writing the registry of embedded files")
set(REVERISCAPE_EMBEDDED_SOURCES ${REVERISCAPE_EMBEDDED_SOURCES} ${REGISTRY} CACHE INTERNAL "")
