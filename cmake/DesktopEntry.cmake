# Run at install time (from cmake/Install.cmake): writes the desktop entry
# for the prefix actually installed into, so that `cmake --install --prefix`
# elsewhere still gives an entry that starts the game beside its data.
# Takes REVERISCAPE_APP_ID, _BINDIR, _DATADIR (as GNUInstallDirs gives them),
# _TEMPLATE and _OUT.
foreach(dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${REVERISCAPE_${dir}}")
    set(full_${dir} "${REVERISCAPE_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${REVERISCAPE_${dir}}")
  endif()
endforeach()
set(REVERISCAPE_INSTALLED_BINARY "${full_BINDIR}/reveriscape")
set(REVERISCAPE_INSTALLED_DATA_DIR "${full_DATADIR}/reveriscape")
configure_file("${REVERISCAPE_TEMPLATE}" "${REVERISCAPE_OUT}" @ONLY)
