# The whole game, headless, with the bot: needs the program's library.
if(TARGET bistro_app)
  bistro_bench(level_bench level_bench.cpp game_run.cpp LIBS bistro_app)
endif()
if(TARGET bistro_app)
  bistro_bench(growth_bench growth_bench.cpp game_run.cpp LIBS bistro_app)
endif()
