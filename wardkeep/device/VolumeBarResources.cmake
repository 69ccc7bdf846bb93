# The 14 volume-bar bitmaps are resources 130..143 of the program, embedded by the folder that
# makes the program (included from there: a generated source must belong to a target of the
# same folder). The skin generator paints
# them at build time (sim/skin); its folder is known here before sim/ is configured, so the
# path is spelled out when the cache does not hold it yet.
if(COMMAND unit_embed_bitmaps AND EXISTS ${PROJECT_SOURCE_DIR}/sim/skin/CMakeLists.txt)
  if(DEFINED UNIT_VOLUMEBAR_BITMAP_DIR)
    set(wardkeep_bitmap_dir ${UNIT_VOLUMEBAR_BITMAP_DIR})
  else()
    set(wardkeep_bitmap_dir ${CMAKE_BINARY_DIR}/sim/skin/volumebar)
  endif()
  set(wardkeep_bitmaps)
  foreach(id RANGE 130 143)
    list(APPEND wardkeep_bitmaps ${id} ${wardkeep_bitmap_dir}/volumebar_${id}.bmp)
  endforeach()
  unit_embed_bitmaps(wardkeep ${wardkeep_bitmaps})
  add_dependencies(wardkeep unit_volumebar_bitmaps)
else()
  message(WARNING "wardkeep: no skin generator or bitmap embedding; the volume bar will draw nothing")
endif()
