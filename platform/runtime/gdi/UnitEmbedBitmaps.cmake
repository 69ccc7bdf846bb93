# unit_embed_bitmaps(<target> <id> <file> [<id> <file> ...])
#
# Embeds BMP files in <target> as bitmap resources, so that LoadBitmap(instance,
# MAKEINTRESOURCE(id)) finds them. An id is a number (a resource id) or a name (found by
# LoadBitmap with that string). Files are relative to the calling folder; a file that another
# rule generates may be named, the embedding then waits for it.
set(UNIT_EMBED_BITMAPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedBitmaps.cmake CACHE INTERNAL "")

include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/UnitBitmapPairs.cmake)

function(unit_embed_bitmaps target)
  unit_bitmap_pairs(${target} ids files ${ARGN})
  set(manifest "")
  foreach(id file IN ZIP_LISTS ids files)
    string(APPEND manifest "${id}\t${file}\n")
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/embedded_bitmaps)
  set(manifestFile ${dir}/${target}.txt)
  set(output ${dir}/${target}_bitmaps.cpp)
  file(MAKE_DIRECTORY ${dir})
  file(CONFIGURE OUTPUT ${manifestFile} CONTENT "${manifest}" @ONLY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifestFile} -DOUTPUT=${output} -P ${UNIT_EMBED_BITMAPS_SCRIPT}
    DEPENDS ${files} ${manifestFile} ${UNIT_EMBED_BITMAPS_SCRIPT}
    COMMENT "Embedding bitmaps in ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
