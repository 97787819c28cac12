if(TARGET bistro_render)
  bistro_bench(render_bench render_bench.cpp LIBS bistro_render bistro_ui bistro_anim bistro_assets)
endif()
