if(TARGET bistro_nav)
  bistro_bench(nav_bench nav_bench.cpp LIBS bistro_nav bistro_physics)
endif()
