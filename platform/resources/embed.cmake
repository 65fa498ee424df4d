# quillon_embed_folder(TARGET FOLDER dir SYMBOL name [SOURCES file...] [DEPENDS target...]):
# a static library TARGET holding every file of dir as a named blob, its index under the
# assembler symbol `name` (an EmbeddedTable). The table is regenerated on every build, after the
# DEPENDS targets (the folder may be written by them), but only reassembled when the files changed.
function(quillon_embed_folder target)
  cmake_parse_arguments(PARSE_ARGV 1 EMBED "" "FOLDER;SYMBOL" "SOURCES;DEPENDS")
  set(table ${CMAKE_CURRENT_BINARY_DIR}/${target}_table.s)
  add_custom_target(${target}_scan
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${EMBED_FOLDER} -DOUTPUT=${table} -DSYMBOL=${EMBED_SYMBOL}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_folder.cmake
    BYPRODUCTS ${table}
    COMMENT "Indexing ${EMBED_FOLDER}"
    VERBATIM)
  if(EMBED_DEPENDS)
    add_dependencies(${target}_scan ${EMBED_DEPENDS})
  endif()
  add_library(${target} STATIC ${table} ${EMBED_SOURCES})
  add_dependencies(${target} ${target}_scan)
  target_link_libraries(${target} PUBLIC quillon_resources)
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/layers/quillon_resources)
endfunction()
