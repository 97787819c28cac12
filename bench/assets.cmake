bistro_bench(assets_bench assets_bench.cpp LIBS bistro_core)
