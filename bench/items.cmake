# Piles at size (game/items): needs the game's library.
if(TARGET bistro_game)
  bistro_bench(items_bench items_bench.cpp LIBS bistro_game)
endif()
