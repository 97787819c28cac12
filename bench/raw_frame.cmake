# The raw side calls Bullet and DetourCrowd itself, so this program sees both.
if(TARGET bistro_nav)
  find_package(Bullet REQUIRED)
  find_path(RAW_FRAME_RECAST_INCLUDE_DIR DetourCrowd.h PATH_SUFFIXES recastnavigation REQUIRED)
  find_library(RAW_FRAME_DETOUR_CROWD DetourCrowd REQUIRED)
  find_library(RAW_FRAME_DETOUR Detour REQUIRED)
  bistro_bench(raw_frame_bench raw_frame_bench.cpp
    LIBS bistro_nav bistro_physics ${RAW_FRAME_DETOUR_CROWD} ${RAW_FRAME_DETOUR} ${BULLET_LIBRARIES})
  target_include_directories(raw_frame_bench SYSTEM PRIVATE
    ${BULLET_ROOT_DIR}/${BULLET_INCLUDE_DIR} ${RAW_FRAME_RECAST_INCLUDE_DIR})
endif()
