# The built-in player completes the first restaurant and goes on into the second
# in one headless run from a fresh save, then the save is opened again in the
# middle of the second:
#   cmake -DBISTRO=<program> -DSEED=<n> -DSECONDS=<s> -DREOPEN=<file.script> -DWORK=<dir> -P run_level_complete.cmake
# The run must end with no error line, one level completed and the second
# restaurant open (through the town and its play button). The restart (a
# second program on the same save, REOPEN walking in through the town) must
# find the same level, the stars the first level earned, the gems, and the
# second restaurant's unlocks, upgrades and partial payments as the run left them,
# and the steps of the cook's own pads.
foreach(var BISTRO SEED SECONDS REOPEN WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_level_complete.cmake: -D${var}=... is missing")
  endif()
endforeach()

set(run "seed ${SEED}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${BISTRO}" --headless --bot --level 0 --seconds ${SECONDS} --seed ${SEED}
          --data-dir "${WORK}" --config "${WORK}/bistro.json" --summary-json "${WORK}/summary.json"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${run}: the program ended with ${rc}\n${out}${err}")
endif()
string(REPLACE ";" "," log "${out}${err}")
string(REGEX MATCHALL "(^|\n)error: [^\n]*" errors "${log}")
if(errors)
  string(REPLACE ";" "" errors "${errors}")
  message(FATAL_ERROR "${run}:${errors}")
endif()
if(NOT log MATCHES "level 0 complete: ")
  message(FATAL_ERROR "${run}: no level completed\n${out}")
endif()
file(READ "${WORK}/summary.json" summary)
string(JSON a GET "${summary}" state)
string(JSON scene GET "${a}" scene)
string(JSON level GET "${a}" level)
string(JSON completed GET "${a}" levelsCompleted)
string(JSON firstStars GET "${a}" completedLevelStars 0)
string(JSON served GET "${a}" customersServed)
if(NOT completed EQUAL 1 OR NOT level EQUAL 1 OR NOT scene STREQUAL "SampleScene")
  message(FATAL_ERROR "${run}: ${completed} levels completed, level ${level} in ${scene} at the end\n${a}")
endif()
string(JSON gems GET "${a}" gems)
if(gems LESS 10)
  message(FATAL_ERROR "${run}: ${gems} gems after the first level (10 at the least)\n${a}")
endif()
# The cook's own pads open on the second restaurant: the run buys a step there,
# and the restart below must find it (their keys carry no level number).
string(JSON carry GET "${a}" playerUpgrades MainPlayerUpgradable2)
string(JSON tips GET "${a}" playerUpgrades TipsUpgradable)
if(carry LESS 1 AND tips LESS 1)
  message(FATAL_ERROR "${run}: no step of the cook's own pads bought in the second restaurant\n${a}")
endif()
message(STATUS "${run}: ${a}")

execute_process(
  COMMAND "${BISTRO}" --headless --script "${REOPEN}" --data-dir "${WORK}" --config "${WORK}/bistro.json"
          --summary-json "${WORK}/restart.json"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${run}, restart: the program ended with ${rc}\n${out}${err}")
endif()
if("${out}${err}" MATCHES "(^|\n)error: [^\n]*")
  message(FATAL_ERROR "${run}, restart: ${CMAKE_MATCH_0}")
endif()
file(READ "${WORK}/restart.json" summary)
string(JSON again GET "${summary}" state)
foreach(key level levelNumber completedLevelStars gems unlocked upgrades amountsLeft staff playerUpgrades)
  string(JSON before GET "${a}" ${key})
  string(JSON after GET "${again}" ${key})
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "${run}, restart: ${key} was ${before}, is ${after}")
  endif()
endforeach()
string(JSON completedAgain GET "${again}" levelsCompleted)
if(NOT completedAgain EQUAL 0)
  message(FATAL_ERROR "${run}, restart: ${completedAgain} levels completed without playing")
endif()
message(STATUS "${run}, restart: ${again}")
file(REMOVE_RECURSE "${WORK}")
