# `cmake --install`: the game and its manual page, its "sound.dxg" in the
# data directory, a desktop entry that starts the game there, the icon in
# the icon theme's sizes and the software centres' description (AppStream).
set(desktop_dir ${CMAKE_BINARY_DIR}/desktop)
set(metainfo_file ${desktop_dir}/${REVERISCAPE_APP_ID}.metainfo.xml)
configure_file(6_hosts/desktop/reveriscape.metainfo.xml.in ${metainfo_file} @ONLY)

# The manual page names the data directory the game looks in.
set(REVERISCAPE_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/reveriscape)
configure_file(6_hosts/desktop/reveriscape.6.in ${desktop_dir}/reveriscape.6 @ONLY)

install(TARGETS reveriscape RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${desktop_dir}/reveriscape.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/sound.dxg DESTINATION ${CMAKE_INSTALL_DATADIR}/reveriscape)
install(CODE "
  set(REVERISCAPE_APP_ID \"${REVERISCAPE_APP_ID}\")
  set(REVERISCAPE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(REVERISCAPE_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(REVERISCAPE_TEMPLATE \"${CMAKE_SOURCE_DIR}/6_hosts/desktop/reveriscape.desktop.in\")
  set(REVERISCAPE_OUT \"${desktop_dir}/installed.desktop\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/DesktopEntry.cmake\")")
install(FILES ${desktop_dir}/installed.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  RENAME ${REVERISCAPE_APP_ID}.desktop)
install(FILES ${metainfo_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${REVERISCAPE_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
