bistro_bench(assets_bench assets_bench.cpp json_parse_bench.cpp LIBS bistro_core)
