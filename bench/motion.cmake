if(TARGET bistro_motion)
  bistro_bench(motion_bench motion_bench.cpp LIBS bistro_motion)
endif()
