# Lays out a unit with the real `unit` executable (real skin, real fonts), twice, and checks a
# few of its files: cmake -DUNIT=<unit> -DROOT=<folder> -P UnitInitSmoke.cmake
file(REMOVE_RECURSE ${ROOT})
foreach(round 1 2)
  execute_process(COMMAND ${UNIT} init ${ROOT} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "unit init failed (${result}): ${output}${errors}")
  endif()
endforeach()
foreach(file unit.conf registry.reg device/ResidentFlash/Homedeck.exe
             device/ResidentFlash/System/Images/Homedeck/navi_main_bg.bmp
             device/ResidentFlash/System/Images/Homedeck/power_off.bmp
             device/ResidentFlash/System/Factory/FSD.dat "device/SDMMC DISK/Navi/NaviC.exe")
  if(NOT EXISTS "${ROOT}/${file}")
    message(FATAL_ERROR "unit init did not lay out ${file}")
  endif()
endforeach()
# A root that is not a unit is refused with a clear message, before anything boots.
execute_process(COMMAND ${UNIT} run ${ROOT}/no-such-unit RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 2 OR errors STREQUAL "")
  message(FATAL_ERROR "unit run on a missing root: expected exit 2 with a message, got ${result}: ${errors}")
endif()
file(REMOVE_RECURSE ${ROOT})
