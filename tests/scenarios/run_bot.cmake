# The built-in player on a shipped level, headless, from a fresh install:
#   cmake -DBISTRO=<program> -DLEVEL=<n> -DSECONDS=<s> -DMIN_SERVED=<n> -DREOPEN=<file.script> -DWORK=<dir>
#         [-DSEED=<n>] [-DMIN_UNLOCKED=<n>] [-DMIN_UPGRADES=<n>] [-DSTAFF=<name>] -P run_bot.cmake
# It plays twice with the same seed. Each run must end with no error line, at
# least MIN_SERVED customers served and coins earned, and no customer stalled
# on its way (the loop check's error lines count too); both runs must end in the
# same state (the game and the player are deterministic). What it bought is
# checked too: at least MIN_UNLOCKED pads unlocked, MIN_UPGRADES upgrade levels
# bought over all pads, and a worker whose name holds STAFF hired. Then the first save
# is opened again and must hold what the first run ended with.
foreach(var BISTRO LEVEL SECONDS MIN_SERVED REOPEN WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_bot.cmake: -D${var}=... is missing")
  endif()
endforeach()
if(NOT DEFINED SEED)
  set(SEED 1)
endif()
foreach(var MIN_UNLOCKED MIN_UPGRADES)
  if(NOT DEFINED ${var})
    set(${var} 0)
  endif()
endforeach()

# The sum of an object's integer members (upgrade levels by pad).
function(sum_members json out)
  set(total 0)
  string(JSON n LENGTH "${json}")
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON key MEMBER "${json}" ${i})
      string(JSON v GET "${json}" "${key}")
      math(EXPR total "${total} + ${v}")
    endforeach()
  endif()
  set(${out} ${total} PARENT_SCOPE)
endfunction()

function(play run out_state)
  set(dir "${WORK}/${run}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  execute_process(
    COMMAND "${BISTRO}" --headless --bot --level ${LEVEL} --seconds ${SECONDS} --seed ${SEED}
            --data-dir "${dir}" --config "${dir}/bistro.json" --summary-json "${dir}/summary.json"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "level ${LEVEL}, ${run}: the program ended with ${rc}\n${out}${err}")
  endif()
  if("${out}${err}" MATCHES "(^|\n)error: [^\n]*")
    message(FATAL_ERROR "level ${LEVEL}, ${run}: ${CMAKE_MATCH_0}")
  endif()
  file(READ "${dir}/summary.json" summary)
  string(JSON state GET "${summary}" state)
  string(JSON served GET "${state}" customersServed)
  string(JSON earned GET "${state}" coinsEarned)
  string(JSON levelNumber GET "${state}" levelNumber)
  string(JSON stuck GET "${state}" customers stuck)
  if(NOT stuck EQUAL 0)
    message(FATAL_ERROR "level ${LEVEL}, ${run}: ${stuck} customers stalled on their way\n${state}")
  endif()
  if(NOT levelNumber EQUAL LEVEL)
    message(FATAL_ERROR "level ${LEVEL}, ${run}: played level ${levelNumber}")
  endif()
  if(served LESS MIN_SERVED OR NOT earned GREATER 0)
    message(FATAL_ERROR "level ${LEVEL}, ${run}: ${served} customers served (at least ${MIN_SERVED} expected), "
                        "${earned} coins earned\n${out}")
  endif()
  string(JSON unlocked LENGTH "${state}" unlocked)
  string(JSON upgrades GET "${state}" upgrades)
  sum_members("${upgrades}" bought)
  string(JSON staff GET "${state}" staff)
  if(unlocked LESS MIN_UNLOCKED OR bought LESS MIN_UPGRADES)
    message(FATAL_ERROR "level ${LEVEL}, ${run}: ${unlocked} pads unlocked (at least ${MIN_UNLOCKED} expected), "
                        "${bought} upgrade levels bought (at least ${MIN_UPGRADES})\n${state}")
  endif()
  if(DEFINED STAFF AND NOT staff MATCHES "\"[^\"]*${STAFF}[^\"]*\"")
    message(FATAL_ERROR "level ${LEVEL}, ${run}: no ${STAFF} hired (staff ${staff})\n${state}")
  endif()
  message(STATUS "level ${LEVEL}, ${run}: ${state}")
  set(${out_state} "${state}" PARENT_SCOPE)
endfunction()

play(first a)
play(second b)

# A restart of the first run's save, without the player (REOPEN walks into the
# restaurant the way a person does): the level, the wallet, every unlock,
# upgrade level and partial payment, the staff and the piles come back.
set(dir "${WORK}/first")
execute_process(
  COMMAND "${BISTRO}" --headless --script "${REOPEN}" --data-dir "${dir}" --config "${dir}/bistro.json"
          --summary-json "${dir}/restart.json"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}, restart: the program ended with ${rc}\n${out}${err}")
endif()
file(READ "${dir}/restart.json" summary)
string(JSON again GET "${summary}" state)
foreach(key levelNumber coins unlocked upgrades amountsLeft staff)
  string(JSON before GET "${a}" ${key})
  string(JSON after GET "${again}" ${key})
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "level ${LEVEL}, restart: ${key} was ${before}, is ${after}")
  endif()
endforeach()
string(JSON before GET "${a}" itemsOnPiles)
string(JSON after GET "${again}" itemsOnPiles)
# Within a few either way: items riding a belt or in someone's hands at the end are on no
# pile, and in the seconds the reopened game runs the machines and hired workers go on working
# (every cooker starts a raw item at once and another a second or two later, a waiter takes a load).
math(EXPR floor "${before} - 10")
math(EXPR ceiling "${before} + 10")
# Piles an unlimited stack left above their size keep only what fits on a restart.
string(JSON aboveSize GET "${a}" itemsAbovePileSize)
math(EXPR floor "${floor} - ${aboveSize}")
if(after LESS floor OR after GREATER ceiling)
  message(FATAL_ERROR "level ${LEVEL}, restart: ${before} items were on the piles, ${after} after the restart")
endif()
message(STATUS "level ${LEVEL}, restart: ${again}")
if(NOT a STREQUAL b)
  message(FATAL_ERROR "level ${LEVEL}: the same seed ended in two states:\n${a}\n${b}")
endif()
file(REMOVE_RECURSE "${WORK}")
