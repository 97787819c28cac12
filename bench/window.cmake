# The game drawn in a window against the same game headless.
if(TARGET bistro_app AND TARGET bistro_render)
  bistro_bench(window_bench window_bench.cpp game_run.cpp LIBS bistro_app bistro_render)
endif()
