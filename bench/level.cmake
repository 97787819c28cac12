# The whole game, headless, with the bot: needs the program's library, and Bullet and
# DetourCrowd themselves for the hand-built copy of its world (raw_mirror.cpp).
if(TARGET bistro_app)
  find_package(Bullet REQUIRED)
  find_path(LEVEL_RECAST_INCLUDE_DIR DetourCrowd.h PATH_SUFFIXES recastnavigation REQUIRED)
  find_library(LEVEL_DETOUR_CROWD DetourCrowd REQUIRED)
  find_library(LEVEL_DETOUR Detour REQUIRED)
  bistro_bench(level_bench level_bench.cpp game_run.cpp raw_mirror.cpp
    LIBS bistro_app ${LEVEL_DETOUR_CROWD} ${LEVEL_DETOUR} ${BULLET_LIBRARIES})
  target_include_directories(level_bench SYSTEM PRIVATE ${BULLET_ROOT_DIR}/${BULLET_INCLUDE_DIR} ${LEVEL_RECAST_INCLUDE_DIR})
endif()
if(TARGET bistro_app)
  bistro_bench(growth_bench growth_bench.cpp game_run.cpp LIBS bistro_app)
endif()
