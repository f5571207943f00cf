# The game's icon, drawn by reveriscape_icongen at build time in the icon
# theme's sizes under icons/hicolor in the build directory; the 64-pixel one is also built
# into the game for its window.
set(REVERISCAPE_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(REVERISCAPE_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_files "")
foreach(size IN LISTS REVERISCAPE_ICON_SIZES)
  list(APPEND icon_files ${REVERISCAPE_ICON_DIR}/${size}x${size}/apps/${REVERISCAPE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND reveriscape_icongen ${REVERISCAPE_ICON_DIR} ${REVERISCAPE_APP_ID}
  DEPENDS reveriscape_icongen
  COMMENT "Drawing the game's icon")
add_custom_target(reveriscape_icons ALL DEPENDS ${icon_files})
reveriscape_embed(window_icon_png ${REVERISCAPE_ICON_DIR}/64x64/apps/${REVERISCAPE_APP_ID}.png)
