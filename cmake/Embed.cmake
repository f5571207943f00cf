# reveriscape_embed(<symbol> <file>): turns the bytes of <file> into a
# generated source defining
#   extern const unsigned char <symbol>[]; extern const unsigned long <symbol>_size;
# and appends it to REVERISCAPE_EMBEDDED_SOURCES (linked into reveriscape_core).
set(REVERISCAPE_EMBEDDED_SOURCES "" CACHE INTERNAL "")
function(reveriscape_embed symbol file)
  set(out ${CMAKE_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/embedded
    COMMAND reveriscape_embed_tool ${symbol} ${file} ${out}
    DEPENDS reveriscape_embed_tool ${file}
    COMMENT "Embedding ${symbol}")
  set(REVERISCAPE_EMBEDDED_SOURCES ${REVERISCAPE_EMBEDDED_SOURCES} ${out} CACHE INTERNAL "")
endfunction()
