# Plays one scenario script headless in a fresh data directory, so every run
# starts as a fresh install with the default settings:
#   cmake -DBISTRO=<program> -DSCRIPT=<file.script> -DWORK=<dir> [-DASSETS=<dir>] -P run_scenario.cmake
# ASSETS adds an asset root searched before the shipped assets.
foreach(var BISTRO SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_scenario.cmake: -D${var}=... is missing")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(extra)
if(ASSETS)
  set(extra --assets "${ASSETS}")
endif()
execute_process(
  COMMAND "${BISTRO}" --headless --data-dir "${WORK}" --config "${WORK}/bistro.json" ${extra} --script "${SCRIPT}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: the program ended with ${rc}")
endif()
file(REMOVE_RECURSE "${WORK}")
