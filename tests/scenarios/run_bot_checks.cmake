# The built-in player on a shipped level from a fresh save, the loop checking
# itself once a game minute (coins, items, stalls, objects):
#   cmake -DBISTRO=<program> -DLEVEL=<n> -DSEED=<n> -DSECONDS=<s> -DWORK=<dir> -P run_bot_checks.cmake
# It fails on an exit code other than 0, on any error line (a broken loop says
# "error: loop check: ..."), on a worker stalled at the end, and on a customer
# or worker stalled for longer than 20 s on the way. A customer counts as
# stalled after 3 s, which a guest squeezing past a chair reaches in every run:
# one who happens to be in such a stall when the run ends is no fault, one
# stuck for good passes the 20 s limit.
foreach(var BISTRO LEVEL SEED SECONDS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_bot_checks.cmake: -D${var}=... is missing")
  endif()
endforeach()

set(run "level ${LEVEL}, seed ${SEED}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${BISTRO}" --headless --bot --level ${LEVEL} --seconds ${SECONDS} --seed ${SEED}
          --data-dir "${WORK}" --config "${WORK}/bistro.json" --summary-json "${WORK}/summary.json"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${run}: the program ended with ${rc}\n${out}${err}")
endif()
# Every error line, each on its own line (a semicolon would split the list).
string(REPLACE ";" "," log "${out}${err}")
string(REGEX MATCHALL "(^|\n)error: [^\n]*" errors "${log}")
if(errors)
  string(REPLACE ";" "" errors "${errors}")
  message(FATAL_ERROR "${run}:${errors}")
endif()
file(READ "${WORK}/summary.json" summary)
string(JSON state GET "${summary}" state)
string(JSON levelNumber GET "${state}" levelNumber)
# A level the player completes on the way hands on to the next one.
string(JSON completed GET "${state}" levelsCompleted)
math(EXPR expected "${LEVEL} + ${completed}")
if(NOT levelNumber EQUAL expected)
  message(FATAL_ERROR "${run}: played level ${levelNumber} (${completed} completed)")
endif()
string(JSON stuck GET "${state}" customers stuck)
string(JSON stalled GET "${state}" workers stalled)
string(JSON customerStall GET "${state}" customers longestStallSeconds)
string(JSON workerStall GET "${state}" workers longestStallSeconds)
if(NOT stalled EQUAL 0 OR customerStall GREATER 20 OR workerStall GREATER 20)
  message(FATAL_ERROR "${run}: ${stuck} customers and ${stalled} workers stalled at the end; the longest stalls "
                      "${customerStall} s (customers) and ${workerStall} s (workers)\n${state}")
endif()
# -DMIN_BOOSTERS=<n>: the player took at least that many boosters.
if(DEFINED MIN_BOOSTERS)
  string(JSON taken GET "${state}" boostersTaken)
  if(taken LESS MIN_BOOSTERS)
    message(FATAL_ERROR "${run}: ${taken} boosters taken (at least ${MIN_BOOSTERS} expected)\n${state}")
  endif()
endif()
message(STATUS "${run}: ${state}")
file(REMOVE_RECURSE "${WORK}")
